// labels: program threads
// END as its own program, run headless: whatever stood on the bottom row goes, the rows
// above stay as they were, "Press any key to continue" waits there, the program's files
// are closed before the wait, and a fresh key ends the process with exit code 0.
#include "tools/testkit/headless.h"
#include "tests/screen/screen_support.h"

#include "runtime/files/files.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>

using namespace testkit;

namespace {

const char* const FILE_VARIABLE = "CSILLAG_END_TEST_FILE";

// Three rows of text, a file open as #1, text on the bottom row, then END.
void program_ending_with_a_full_screen(int32_t) {
  print("first", true);
  print("second", true);
  print("third", true);
  const char* path = std::getenv(FILE_VARIABLE);
  file_open_bytes(reinterpret_cast<const uint8_t*>(path), int32_t(std::strlen(path)),
                  FILE_MODE_OUTPUT, FILE_ACCESS_NONE, FILE_LOCK_NONE, 1, 0, 0);
  if (file_number_state(1) != 1) print("the file did not open", true);
  WritePage.record->cursor_row = 25;
  WritePage.record->cursor_column = 1;
  print("text on the bottom row", false);
  end_statement();
}

// True when one of this process's descriptors is open on `path`.
bool process_has_open(const std::string& path) {
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(fds)) {
    char target[4096] = {};
    std::string link = std::string("/proc/self/fd/") + entry->d_name;
    ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n > 0 && path == target) found = true;
  }
  closedir(fds);
  return found;
}

}  // namespace

TEST(End, ClearsTheBottomRowKeepsTheRestClosesFilesAndEndsOnAFreshKey) {
  char folder_template[] = "/tmp/csillag_end_XXXXXX";
  ASSERT_NE(mkdtemp(folder_template), nullptr);
  const std::string path = std::string(folder_template) + "/open.txt";
  setenv(FILE_VARIABLE, path.c_str(), 1);

  HeadlessOptions options;
  options.program = program_ending_with_a_full_screen;
  HeadlessEnd end = headless_run(
      [&] {
        headless_wait_row(25, "Press any key to continue");
        if (headless_row(1) != "first" || headless_row(2) != "second" ||
            headless_row(3) != "third" || !headless_row(4).empty())
          headless_fail("the rows above the prompt changed");
        if (process_has_open(path)) headless_fail("the file is still open while END waits");
        platform_sleep_ms(250);
        headless_key('q');
      },
      options);
  EXPECT_TRUE(end.end.ended) << end.stderr_text;
  EXPECT_TRUE(end.end.exited) << end.stderr_text;
  EXPECT_EQ(end.end.code, 0) << end.stderr_text;
  std::remove(path.c_str());
  rmdir(folder_template);
}
