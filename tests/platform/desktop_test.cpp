// labels: window threads
// Platform services on a desktop: the display probe, lock and modifier keys through Xkb and
// message boxes as real dialogs, on an Xvfb server of the test's own driven by xdotool.
#include "runtime/platform/platform.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/xvfb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// How long a dialog may take to appear, answer or leave: generous, so that only one that
// never does is caught, also on a machine busy with other builds.
constexpr int DIALOG_WAIT_MS = 30000;
constexpr int POLLS_PER_WAIT = DIALOG_WAIT_MS / 20;

// Runs a shell command (the xdotool calls) on our display.
bool command_run(const std::string& command) { return std::system(command.c_str()) == 0; }

class Desktop : public ::testing::Test {
 protected:
  // One server for the whole suite.
  static void SetUpTestSuite() {
    Server = testkit::xvfb_start();
    ASSERT_FALSE(Server.display.empty()) << "Xvfb did not start";
  }
  static void TearDownTestSuite() {
    testkit::xvfb_stop(Server);
    unsetenv("DISPLAY");
  }
  void SetUp() override {
    ASSERT_FALSE(Server.display.empty());
    platform_message_box_hook_set(nullptr);
    setenv("DISPLAY", Server.display.c_str(), 1);
  }

  static testkit::Xvfb Server;
};
testkit::Xvfb Desktop::Server;

// What became of a box shown on its own thread and answered by a key press in its dialog.
struct BoxOutcome {
  int32_t answer;       // the box's answer; -1 when there is none
  std::string failure;  // when there is none, the cause seen
};

// Shows a box on its own thread, waits for the dialog, presses `key` in it and returns the
// answer, or the cause seen when there is none: the dialog never appeared, it appeared and
// took no answer, or the box library refused (the box was answered without a dialog, with
// the reason the platform layer reports). The thread keeps its own share of the result, so
// a test that gives up on it leaves nothing dangling.
BoxOutcome box_answer_by_key(const char* caption, uint32_t type, const char* key) {
  struct Result {
    std::atomic<int32_t> answer{-1};
    std::atomic<bool> done{false};
    std::string failure;  // written before done
  };
  auto result = std::make_shared<Result>();
  std::thread([result, caption, type] {
    int32_t answer = platform_message_box("Line:8\nIllegal function call\nContinue?", caption, type);
    result->failure = platform_message_box_desktop_failure();
    result->answer.store(answer);
    result->done.store(true);
  }).detach();
  unsigned long window = testkit::window_find(std::getenv("DISPLAY"), caption, DIALOG_WAIT_MS);
  if (result->done.load())
    return {-1, "no dialog: answered without one, because " +
                    (result->failure.empty() ? std::string("(no reason given)") : result->failure)};
  if (window == 0) return {-1, "no dialog appeared in time, and the box is still waiting"};
  command_run("xdotool windowfocus " + std::to_string(window) + " key " + key);
  for (int i = 0; i < POLLS_PER_WAIT && !result->done.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!result->done.load()) return {-1, "the dialog appeared but took no answer in time"};
  return {result->answer.load(), ""};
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
  setenv("DISPLAY", Server.display.c_str(), 1);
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
  // Another thread keeps opening and closing X connections meanwhile, as the window and
  // main-loop threads do: a box must still appear (no lock of theirs may hold it up).
  std::atomic<bool> stop{false};
  std::thread neighbour([&stop] {
    while (!stop.load()) key_state();
  });
  for (const Case& c : cases) {
    BoxOutcome outcome = box_answer_by_key(c.caption, c.type, c.key);
    EXPECT_EQ(outcome.answer, c.expected) << c.caption << " answered with " << c.key << ": "
                                          << outcome.failure;
  }
  stop.store(true);
  neighbour.join();
}

// In a forked child, since a dismissal is for good: two boxes open at once on two threads,
// then the dismissal. The exit code names the first check that failed.
namespace {

enum DismissalFailure {
  DISMISSAL_PASSED,
  BOXES_NOT_SHOWN = 11,
  YES_NO_NOT_NO,
  OK_NOT_OK,
  DIALOG_STAYED,
  LATER_BOX_NOT_NO,
};

// Written by the box threads of the child, which may outlive a failed check.
std::atomic<int32_t> DismissedYesNo{-1};
std::atomic<int32_t> DismissedOk{-1};

bool dismissal_dialogs_gone(const char* display) {
  for (int i = 0; i < POLLS_PER_WAIT; ++i) {
    if (testkit::window_find(display, "Unhandled Error #5", 0) == 0 &&
        testkit::window_find(display, "Critical Error #2", 0) == 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

DismissalFailure dismissal_scenario() {
  const char* display = std::getenv("DISPLAY");
  std::thread([] {
    DismissedYesNo.store(platform_message_box("Line:1\nIllegal function call\nContinue?",
                                              "Unhandled Error #5", MB_YESNO | MB_SYSTEMMODAL));
  }).detach();
  std::thread([] {
    DismissedOk.store(platform_message_box("Out of memory", "Critical Error #2", MB_OK));
  }).detach();
  if (testkit::window_find(display, "Unhandled Error #5", DIALOG_WAIT_MS) == 0 ||
      testkit::window_find(display, "Critical Error #2", DIALOG_WAIT_MS) == 0)
    return BOXES_NOT_SHOWN;
  platform_message_boxes_dismiss();
  for (int i = 0; i < POLLS_PER_WAIT && (DismissedYesNo.load() == -1 || DismissedOk.load() == -1); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (DismissedYesNo.load() != IDNO) return YES_NO_NOT_NO;
  if (DismissedOk.load() != IDOK) return OK_NOT_OK;
  if (!dismissal_dialogs_gone(display)) return DIALOG_STAYED;
  // On this thread: a box asked for afterwards must not hold it.
  if (platform_message_box("Line:2\nIllegal function call\nContinue?", "Unhandled Error #5",
                           MB_YESNO | MB_SYSTEMMODAL) != IDNO)
    return LATER_BOX_NOT_NO;
  return DISMISSAL_PASSED;
}

}  // namespace

TEST_F(Desktop, DismissalTakesOpenBoxesDownAndAnswersLaterOnesAtOnce) {
  std::fflush(nullptr);
  testkit::Child child;
  child.pid = fork();
  if (child.pid == 0) _exit(dismissal_scenario());
  ASSERT_GT(child.pid, 0);
  testkit::ChildEnd end = testkit::child_wait(child, 4 * DIALOG_WAIT_MS);
  testkit::child_kill(child);
  ASSERT_TRUE(end.ended) << "a dismissed box kept its thread waiting";
  ASSERT_TRUE(end.exited) << "signal " << end.signal;
  struct Failure {
    int code;
    const char* what;
  } const failures[] = {
      {BOXES_NOT_SHOWN, "the boxes did not appear"},
      {YES_NO_NOT_NO, "the Yes/No box did not answer No"},
      {OK_NOT_OK, "the OK box did not answer OK"},
      {DIALOG_STAYED, "a dismissed box stayed on the screen"},
      {LATER_BOX_NOT_NO, "a later box did not answer No at once"},
  };
  for (const Failure& f : failures) EXPECT_NE(end.code, f.code) << f.what;
  EXPECT_EQ(end.code, DISMISSAL_PASSED);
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
