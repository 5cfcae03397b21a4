// labels: window threads
// Platform services on a desktop: the display probe, lock and modifier keys through Xkb and
// message boxes as real dialogs, on an Xvfb server of the test's own driven by xdotool.
#include "runtime/platform/platform.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs a shell command with DISPLAY set to ours; returns what it printed.
std::string command_output(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 256> chunk;
  while (fgets(chunk.data(), int(chunk.size()), pipe.get())) out += chunk.data();
  return out;
}

bool command_run(const std::string& command) { return std::system(command.c_str()) == 0; }

class Desktop : public ::testing::Test {
 protected:
  static pid_t Server;
  static std::string Name;

  // One server for the whole suite; it picks a free display number itself (-displayfd).
  static void SetUpTestSuite() {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    Server = fork();
    ASSERT_GE(Server, 0);
    if (Server == 0) {
      close(ready[0]);
      int null_output = open("/dev/null", O_WRONLY);
      dup2(null_output, STDOUT_FILENO);
      dup2(null_output, STDERR_FILENO);
      std::string fd = std::to_string(ready[1]);
      // -noreset: lock states must survive the moments when no client is connected.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen",
             "0", "1024x768x24", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    // The server writes its display number and a new-line once it accepts connections.
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start (is the xvfb package installed?)";
    Name = ":" + number;
    setenv("DISPLAY", Name.c_str(), 1);
  }

  static void TearDownTestSuite() {
    if (Server > 0) {
      kill(Server, SIGTERM);
      waitpid(Server, nullptr, 0);
    }
    unsetenv("DISPLAY");
  }

  void SetUp() override {
    platform_message_box_hook_set(nullptr);
    setenv("DISPLAY", Name.c_str(), 1);
  }
};
pid_t Desktop::Server = -1;
std::string Desktop::Name;

// The id of the top-level window whose title is `caption`, or "" while there is none.
std::string window_find(const std::string& caption) {
  std::string tree = command_output("xwininfo -root -children 2>/dev/null");
  size_t at = tree.find("\"" + caption + "\"");
  if (at == std::string::npos) return "";
  size_t id = tree.find("0x", tree.rfind('\n', at) + 1);
  return tree.substr(id, tree.find(' ', id) - id);
}

// Shows a box on its own thread, waits for the dialog, presses `key` in it and returns
// the answer (-1 when the dialog never appeared or never answered).
int32_t box_answer_by_key(const char* caption, uint32_t type, const char* key) {
  std::atomic<int32_t> answer{-1};
  std::atomic<bool> done{false};
  std::thread([&answer, &done, caption, type] {
    answer.store(platform_message_box("Line:8\nIllegal function call\nContinue?", caption, type));
    done.store(true);
  }).detach();
  std::string id;
  for (int i = 0; i < 500 && id.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done.load()) return -2;  // answered without a dialog
    id = window_find(caption);
  }
  if (id.empty()) return -1;
  command_run("xdotool windowfocus " + id + " key " + key);
  for (int i = 0; i < 500 && !done.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return done.load() ? answer.load() : -1;
}

// The state read on a fresh thread, which opens a connection of its own and closes it when
// the thread ends (so that no connection outlives the test's server).
PlatformKeyState key_state() {
  PlatformKeyState state{};
  std::thread([&state] { state = platform_key_state(); }).join();
  return state;
}

bool any_held(const PlatformKeyState& s) {
  return s.left_shift || s.right_shift || s.left_ctrl || s.right_ctrl || s.left_alt ||
         s.right_alt || s.scroll_lock_down;
}

}  // namespace

TEST_F(Desktop, DisplayProbeFollowsTheDisplayVariable) {
  EXPECT_TRUE(platform_display_available());
  setenv("DISPLAY", ":4094", 1);
  EXPECT_FALSE(platform_display_available()) << "no server answers there";
  unsetenv("DISPLAY");
  EXPECT_FALSE(platform_display_available());
  setenv("DISPLAY", Name.c_str(), 1);
  EXPECT_TRUE(platform_display_available()) << "probed anew for a changed DISPLAY";
}

TEST_F(Desktop, MessageBoxReturnPicksTheDefaultEscapePicksNo) {
  struct Case {
    const char* caption;
    uint32_t type;
    const char* key;
    int32_t expected;
  } cases[] = {
      {"Unhandled Error #5", MB_YESNO | MB_SYSTEMMODAL, "Return", IDYES},
      {"Unhandled Error #6", MB_YESNO | MB_SYSTEMMODAL, "Escape", IDNO},
      {"Critical Error #301", MB_OK, "Return", IDOK},
      {"Alert", MB_OK, "Escape", IDOK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(box_answer_by_key(c.caption, c.type, c.key), c.expected)
        << c.caption << " answered with " << c.key;
}

TEST_F(Desktop, LockTogglesAndHeldModifiersAreReported) {
  PlatformKeyState before = key_state();
  EXPECT_FALSE(before.caps_lock_on);
  EXPECT_FALSE(before.num_lock_on);
  EXPECT_FALSE(before.scroll_lock_on);
  EXPECT_FALSE(any_held(before));

  struct Toggle {
    const char* key;
    bool PlatformKeyState::*field;
  } toggles[] = {
      {"Caps_Lock", &PlatformKeyState::caps_lock_on},
      {"Num_Lock", &PlatformKeyState::num_lock_on},
      // Scroll Lock is left out: the default keymap binds its indicator to a modifier that
      // no key sets, so the server never lights it.
  };
  for (const Toggle& t : toggles) {
    ASSERT_TRUE(command_run(std::string("xdotool key ") + t.key));
    EXPECT_TRUE(key_state().*t.field) << t.key << " switched on";
    ASSERT_TRUE(command_run(std::string("xdotool key ") + t.key));
    EXPECT_FALSE(key_state().*t.field) << t.key << " switched off";
  }

  // Pressed by key code: xdotool presses a right-hand modifier's keysym together with the
  // left-hand key. The codes are those of the server's default (evdev) keymap.
  struct Held {
    const char* key;
    int code;
    bool PlatformKeyState::*field;
  } held[] = {
      {"Shift_L", 50, &PlatformKeyState::left_shift},
      {"Shift_R", 62, &PlatformKeyState::right_shift},
      {"Control_L", 37, &PlatformKeyState::left_ctrl},
      {"Control_R", 105, &PlatformKeyState::right_ctrl},
      {"Alt_L", 64, &PlatformKeyState::left_alt},
      {"Alt_R", 108, &PlatformKeyState::right_alt},
      {"Scroll_Lock", 78, &PlatformKeyState::scroll_lock_down},
  };
  for (const Held& h : held) {
    std::string code = std::to_string(h.code);
    ASSERT_TRUE(command_run("xdotool keydown " + code));
    PlatformKeyState down = key_state();
    ASSERT_TRUE(command_run("xdotool keyup " + code));
    EXPECT_TRUE(down.*h.field) << h.key << " held";
    PlatformKeyState only = PlatformKeyState{};
    only.*h.field = true;
    EXPECT_EQ(down.left_shift, only.left_shift) << "only " << h.key << " held";
    EXPECT_EQ(down.right_shift, only.right_shift) << "only " << h.key << " held";
    EXPECT_EQ(down.left_ctrl, only.left_ctrl) << "only " << h.key << " held";
    EXPECT_EQ(down.right_ctrl, only.right_ctrl) << "only " << h.key << " held";
    EXPECT_EQ(down.left_alt, only.left_alt) << "only " << h.key << " held";
    EXPECT_EQ(down.right_alt, only.right_alt) << "only " << h.key << " held";
    EXPECT_EQ(down.scroll_lock_down, only.scroll_lock_down) << "only " << h.key << " held";
    EXPECT_FALSE(any_held(key_state())) << h.key << " released";
  }
}
