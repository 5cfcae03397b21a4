// Start-up's tables, filled before any worker thread exists: the default key traps, the
// first timer record, the working directory, the environment count, the keyboard as an
// empty buffer, COMMAND$, the first screen and the icon images; and the folder rule for
// the executable's path. The SIGFPE handler ends the process as a critical error.
#include "runtime/frame/frame.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/protocol/traps.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/strings.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>

extern char** environ;

TEST(StartUpFolder, DriveNamesKeepTheirColonFoldersLoseTheirLastSeparator) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"C:CSILLAG.EXE", "C:"},
      {"C:\\GAMES\\CSILLAG.EXE", "C:\\GAMES"},
      {"/usr/local/bin/csillag", "/usr/local/bin"},
      {"/csillag", "/"},
      {"a/b\\csillag", "a/b"},
      {"csillag", "csillag"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(startup_folder_of(c.path), c.folder) << c.path;
}

TEST(StartUpTables, EveryTableIsFilledBeforeAnyThreadStarts) {
  char program[] = "csillag";
  char first[] = "one";
  char second[] = "two words";
  char* argv[] = {program, first, second, nullptr};
  startup_tables(3, argv);

  struct KeyCase {
    int record, code, alternative;
  } keys[] = {{1, 0x3B00, 0},      {10, 0x4400, 0},      {11, 0x4800, 100264},
              {12, 0x4B00, 100260}, {13, 0x4D00, 100262}, {14, 0x5000, 100258},
              {30, 0x8500, 0},      {31, 0x8600, 0}};
  for (const KeyCase& k : keys) {
    EXPECT_EQ(KeyTrapTable[k.record].key_code, k.code) << "record " << k.record;
    EXPECT_EQ(KeyTrapTable[k.record].alternative_key_code, k.alternative) << "record " << k.record;
  }
  EXPECT_EQ(TimerTable[0].in_use, 1);
  EXPECT_EQ(TimerTable[0].handler, 0);
  EXPECT_EQ(load_acquire(TimerTable[0].state), 0);

  char here[4096] = {};
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(std::string(here), startup_folder_of(platform_executable_path()));
  int32_t entries = 0;
  for (char** e = environ; *e; ++e) ++entries;
  EXPECT_EQ(EnvironmentCount, entries);

  BasicString* command = string_command_line();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(command->chars), size_t(command->length)),
            "one two words");
  EXPECT_EQ(DosMemory[KEY_QUEUE_HEAD], KEY_QUEUE_FIRST);
  EXPECT_EQ(DosMemory[KEY_QUEUE_TAIL], KEY_QUEUE_FIRST);
  EXPECT_EQ(scan_code_read(), 0x81) << "the keyboard port before any key";

  ImageRecord* shown = load_acquire(DisplayPage.record);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->is_text);
  EXPECT_EQ(shown->width, 80);
  EXPECT_EQ(shown->height, 25);
  EXPECT_EQ(DefaultScreenUntouched, 1);
  EXPECT_NE(WindowIconImages[0], 0);
  EXPECT_NE(WindowIconImages[1], 0);
  EXPECT_EQ(load_acquire(ThreadsStarted), 0) << "no thread is started by the tables";
}

namespace {

int32_t box_to_stderr(const char* text, const char* caption, uint32_t) {
  std::fprintf(stderr, "BOX %s|%s\n", caption, text);
  return 1;
}

}  // namespace

// A real fault, out of the sanitizers' sight: the processor's own integer division by zero.
void processor_divide_by_zero() {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("xorl %%ecx, %%ecx\n\tmovl $1, %%eax\n\tcltd\n\tidivl %%ecx" ::: "eax", "ecx", "edx", "cc");
#else
  std::raise(SIGFPE);
#endif
}

TEST(StartUpDeathTest, FloatingPointSignalIsTheCriticalDivisionByZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform_message_box_hook_set(box_to_stderr);
        fpe_handler_install();
        processor_divide_by_zero();  // the faulting thread goes no further
        std::fprintf(stderr, "still running\n");
        std::_Exit(5);
      },
      testing::ExitedWithCode(0), "BOX Critical Error\\|Division by zero\n");
}

// The handler's work (a box, the files closed) is not done in signal context: a signal that
// lands while its thread holds a lock the box needs must not hang the process.
std::mutex BoxLock;
int32_t box_locked(const char* text, const char* caption, uint32_t type) {
  std::lock_guard<std::mutex> hold(BoxLock);
  return box_to_stderr(text, caption, type);
}

TEST(StartUpDeathTest, FloatingPointSignalWhileALockIsHeldEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform_message_box_hook_set(box_locked);
        fpe_handler_install();
        {
          std::lock_guard<std::mutex> hold(BoxLock);
          std::raise(SIGFPE);
          platform_sleep_ms(50);
        }
        for (;;) platform_sleep_ms(100);
      },
      testing::ExitedWithCode(0), "BOX Critical Error\\|Division by zero\n");
}
