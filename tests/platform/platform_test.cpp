// Platform services without a desktop: the clocks and sleeps, the executable's path, the
// working directory, and message boxes answered from the terminal, unattended or in-process.
#include "runtime/platform/platform.h"
#include "tools/testkit/testkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// How long this process has existed, from the kernel's own record of its start.
int64_t process_age_ms() {
  std::ifstream stat_file("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(stat_file)), {});
  // Fields after the command name (which may hold spaces) start after the last ')'.
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i < 22; ++i) rest >> field;  // field 22: start time in clock ticks
  long long start_ticks = 0;
  rest >> start_ticks;
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  return int64_t((uptime - double(start_ticks) / double(sysconf(_SC_CLK_TCK))) * 1000.0);
}

// In a child process: no display, stdin from /dev/null, no hook.
void unattended_child() {
  unsetenv("DISPLAY");
  int null_input = open("/dev/null", O_RDONLY);
  dup2(null_input, STDIN_FILENO);
  platform_message_box_hook_set(nullptr);
}

void death_tests_threadsafe() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

// In a child process: a pseudo-terminal whose user side is stdin. `terminal` is the side
// that types and reads what is shown. Ends the child with code 2 when none can be had.
struct Terminal {
  int terminal, user_side;
};
Terminal terminal_on_stdin() {
  int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) std::_Exit(2);
  int user_side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  if (user_side < 0) std::_Exit(2);
  dup2(user_side, STDIN_FILENO);
  return {terminal, user_side};
}

}  // namespace

TEST(PlatformClock, CountsMillisecondsFromProcessStart) {
  int64_t age = process_age_ms();
  int64_t now = platform_clock_ms();
  // The kernel counts in 10 ms ticks; the clock starts while the library loads, just after.
  EXPECT_LE(now, age + 20);
  EXPECT_GE(now, age - 2000) << "the clock should start when the process does";
}

TEST(PlatformClock, NeverGoesBackAndSleepsLastAtLeastTheirTime) {
  int64_t previous = platform_clock_ms();
  for (int i = 0; i < 100000; ++i) {
    int64_t now = platform_clock_ms();
    ASSERT_GE(now, previous);
    previous = now;
  }
  for (int32_t ms : {0, 1, 15, 40}) {
    int64_t before = platform_clock_ms();
    platform_sleep_ms(ms);
    EXPECT_GE(platform_clock_ms() - before, ms) << "sleep of " << ms << " ms";
  }
  platform_sleep_ms(-5);  // a negative time only yields
  platform_yield();
}

TEST(PlatformTimeOfDay, IsLocalTimeSinceMidnightToTheMillisecond) {
  std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  int64_t expected = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000LL;
  int32_t now = platform_time_of_day_ms();
  ASSERT_GE(now, 0);
  ASSERT_LT(now, 86400000);
  int64_t difference = (int64_t(now) - expected + 86400000LL) % 86400000LL;
  EXPECT_LT(difference, 2000) << "time of day " << now << ", local time " << expected;

  // Millisecond resolution: readings 3 ms apart do not all fall on whole seconds.
  bool below_second = false;
  for (int i = 0; i < 5 && !below_second; ++i) {
    below_second = platform_time_of_day_ms() % 1000 != 0;
    platform_sleep_ms(3);
  }
  EXPECT_TRUE(below_second);
}

TEST(PlatformProcess, ExecutablePathNamesThisTestProgram) {
  std::string path = platform_executable_path();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], '/');
  EXPECT_EQ(fs::path(path).filename(), "platform_tests");
  EXPECT_TRUE(fs::is_regular_file(path));
}

TEST(PlatformProcess, ChangeDirectoryMovesOnlyToExistingFolders) {
  fs::path original = fs::current_path();
  fs::path folder = fs::temp_directory_path() / ("platform_test_" + std::to_string(getpid()));
  fs::create_directories(folder / "inner");
  std::ofstream(folder / "file") << "x";
  struct Case {
    std::string path;
    int32_t result;
    fs::path cwd_after;
  } cases[] = {
      {folder.string(), 0, folder},
      {"inner", 0, folder / "inner"},
      {"..", 0, folder},
      {(folder / "missing").string(), -1, folder},
      {(folder / "file").string(), -1, folder},
      {"", -1, folder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform_change_directory(c.path.c_str()), c.result) << "'" << c.path << "'";
    EXPECT_EQ(fs::current_path(), c.cwd_after) << "after '" << c.path << "'";
  }
  fs::current_path(original);
  fs::remove_all(folder);
}

TEST(PlatformMessageBox, HookAnswersBeforeAnythingElse) {
  testkit::message_boxes_answer(IDYES);
  testkit::message_boxes_clear();
  platform_message_box_answer_set(IDNO);
  ::testing::internal::CaptureStderr();
  int32_t answer = platform_message_box("Line:1\nOverflow\nContinue?", "Unhandled Error #6",
                                        MB_YESNO | MB_SYSTEMMODAL);
  std::string printed = ::testing::internal::GetCapturedStderr();
  platform_message_box_answer_set(0);
  EXPECT_EQ(answer, IDYES);
  EXPECT_EQ(printed, "") << "a hooked box shows nowhere else";
  std::vector<testkit::ShownBox> shown = testkit::message_boxes_shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Unhandled Error #6");
  EXPECT_EQ(shown[0].text, "Line:1\nOverflow\nContinue?");
  EXPECT_EQ(shown[0].type, MB_YESNO | MB_SYSTEMMODAL);
}

TEST(PlatformMessageBoxDeathTest, WithoutDisplayOrTerminalTheSetAnswerIsUsed) {
  death_tests_threadsafe();
  struct Case {
    const char* what;
    uint32_t type;
    int32_t answer_set, expected;
  } cases[] = {
      {"Yes/No defaults to No", MB_YESNO, 0, IDNO},
      {"system-modal Yes/No defaults to No", MB_YESNO | MB_SYSTEMMODAL, 0, IDNO},
      {"Yes/No takes the set Yes", MB_YESNO, IDYES, IDYES},
      {"Yes/No takes the set No", MB_YESNO | MB_SYSTEMMODAL, IDNO, IDNO},
      {"OK defaults to OK", MB_OK, 0, IDOK},
      {"OK stays OK whatever is set", MB_SYSTEMMODAL, IDNO, IDOK},
  };
  for (const Case& c : cases) {
    std::string expected = "^Caption\nfirst line\nsecond line\nanswer=" + std::to_string(c.expected) +
                           " display=0\n$";
    EXPECT_EXIT(
        {
          unattended_child();
          platform_message_box_answer_set(c.answer_set);
          int32_t answer = platform_message_box("first line\nsecond line", "Caption", c.type);
          std::fprintf(stderr, "answer=%d display=%d\n", answer, int(platform_display_available()));
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), expected)
        << c.what;
  }
}

TEST(PlatformMessageBoxDeathTest, UnreachableDisplayFallsBackToTheSetAnswer) {
  death_tests_threadsafe();
  EXPECT_EXIT(
      {
        unattended_child();
        // A display number no server has: the probe fails and the box goes to stderr.
        setenv("DISPLAY", ":4093", 1);
        platform_message_box_answer_set(IDYES);
        int32_t answer = platform_message_box("text", "caption", MB_YESNO);
        std::fprintf(stderr, "answer=%d display=%d\n", answer, int(platform_display_available()));
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "^caption\ntext\nanswer=6 display=0\n$");
}

TEST(PlatformMessageBoxDeathTest, TerminalAnswersYesNoAndOk) {
  death_tests_threadsafe();
  struct Case {
    const char* what;
    uint32_t type;
    const char* typed;  // what the user types at the terminal
    int32_t expected;
    const char* prompts;
  } cases[] = {
      {"y is Yes", MB_YESNO, "y\n", IDYES, "\\[y/n\\] "},
      {"capital N is No", MB_YESNO | MB_SYSTEMMODAL, "N\n", IDNO, "\\[y/n\\] "},
      {"other replies ask again", MB_YESNO, "maybe\n\n  yes\n", IDYES,
       "\\[y/n\\] \\[y/n\\] \\[y/n\\] "},
      {"end of input gives the set answer", MB_YESNO, "x\n\x04", IDYES, "\\[y/n\\] \\[y/n\\] \n"},
      {"OK waits for Enter", MB_OK, "\n", IDOK, "\\[Enter\\] "},
  };
  for (const Case& c : cases) {
    std::string expected = std::string("^Caption\nText\n") + c.prompts + "answer=" +
                           std::to_string(c.expected) + "\n$";
    EXPECT_EXIT(
        {
          unattended_child();
          platform_message_box_answer_set(IDYES);
          Terminal t = terminal_on_stdin();
          if (write(t.terminal, c.typed, strlen(c.typed)) < 0) std::_Exit(2);
          int32_t answer = platform_message_box("Text", "Caption", c.type);
          std::fprintf(stderr, "answer=%d\n", answer);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), expected)
        << c.what;
  }
}

// A box waiting at the terminal for a reply that never comes: the dismissal ends the wait
// with No (the set answer is Yes, so that the two cannot be mistaken). The box's prompt goes
// to the same terminal, where a second thread waits for it before it dismisses.
TEST(PlatformMessageBoxDeathTest, DismissalEndsTheWaitAtTheTerminal) {
  death_tests_threadsafe();
  EXPECT_EXIT(
      {
        unattended_child();
        platform_message_box_answer_set(IDYES);
        int report = dup(STDERR_FILENO);
        Terminal t = terminal_on_stdin();
        dup2(t.user_side, STDERR_FILENO);
        std::thread([terminal = t.terminal] {
          std::string shown;
          char c;
          while (shown.find("[y/n] ") == std::string::npos && read(terminal, &c, 1) == 1)
            shown += c;
          platform_message_boxes_dismiss();
        }).detach();
        int32_t answer = platform_message_box("Text", "Caption", MB_YESNO);
        dprintf(report, "answer=%d\n", answer);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "^answer=7\n$");
}
