// KILL on real files: which names a pattern matches in its one folder, what is never
// deleted (folders, other folders' files), and the error numbers when nothing goes.
#include "tests/files/file_fixture.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

using namespace files_test;

using FileKill = TempFolder;

namespace {
// The set mixes an upper-case twin, brackets, a dot file, a name without an extension and files in
// two subfolders. Each case recreates all of them.
const std::vector<std::string> FILES = {"a.txt", "b.txt", "ab.txt", "noext", "x[1].dat",
                                        ".hidden", "A.TXT", "sub/a.txt", "sub/deep/b.txt"};
}

// Matching is case-sensitive ("*.txt" spares "A.TXT"). "*" and "*.*" both take dot files and names
// without a dot, brackets are literal and '?' matches '[' too. A backslash works as a separator
// and the pattern ends at a NUL byte. Folders never match, so they give 53.
TEST_F(FileKill, PatternsDeleteTheirMatchesInOneFolderOnly) {
  struct Case {
    std::string pattern;  // relative to the temporary folder
    int32_t error;
    std::set<std::string> deleted;
  } cases[] = {
      {"a.txt", 0, {"a.txt"}},
      {"?.txt", 0, {"a.txt", "b.txt"}},
      {"*.txt", 0, {"a.txt", "b.txt", "ab.txt"}},
      {"*.*", 0, {"a.txt", "b.txt", "ab.txt", "noext", "x[1].dat", ".hidden", "A.TXT"}},
      {"*", 0, {"a.txt", "b.txt", "ab.txt", "noext", "x[1].dat", ".hidden", "A.TXT"}},
      {"noext.*", 0, {"noext"}},
      {"x[1].dat", 0, {"x[1].dat"}},
      {"x?1?.dat", 0, {"x[1].dat"}},
      {"sub/*", 0, {"sub/a.txt"}},
      {"sub\\a.txt", 0, {"sub/a.txt"}},
      {std::string("a.txt\0*", 7), 0, {"a.txt"}},
      {"c.txt", 53, {}},
      {"*.bin", 53, {}},
      {"sub", 53, {}},
      {"sub/deep", 53, {}},
      {"missing/*", 53, {}},
      {"", 53, {}},
      {"sub/", 53, {}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sub" / "deep");
    for (const std::string& name : FILES) write(name, "x");
    std::string pattern = c.pattern;
    // The NUL is replaced only in the copy used for failure messages; KILL gets the original.
    std::replace(pattern.begin(), pattern.end(), '\0', '#');
    EXPECT_EQ(kill_name(folder.string() + "/" + c.pattern), c.error) << pattern;
    for (const std::string& name : FILES)
      EXPECT_EQ(exists(name), c.deleted.count(name) == 0) << pattern << ": " << name;
    EXPECT_TRUE(exists("sub/deep")) << pattern;
  }
}

TEST_F(FileKill, NamesInTheWorkingDirectory) {
  write("here.tmp", "x");
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  int32_t error = kill_name("here.tmp");
  int32_t again = kill_name("here.tmp");
  // The working directory is restored before the checks, so a failed expectation does not leave it
  // changed.
  std::filesystem::current_path(before);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(again, 53);
  EXPECT_FALSE(exists("here.tmp"));
}

// A deletion that fails stops KILL there (injected: the tests run with full privileges).
TEST_F(FileKill, FailedDeletionStopsWithItsErrorNumber) {
  struct Case {
    const char* what;
    int32_t os_error, nth;  // calls: 1 the folder search, then one per deletion
    int32_t error;
    size_t left;
  } cases[] = {
      {"first deletion refused", EACCES, 2, 55, 3},
      {"read-only medium", EROFS, 2, 55, 3},
      {"second deletion fails on the disk", EIO, 3, 53, 2},
      {"third deletion: gone meanwhile", ENOENT, 4, 53, 1},
      {"unreadable folder", EACCES, 1, 53, 3},
  };
  for (const Case& c : cases) {
    for (const char* name : {"1.tmp", "2.tmp", "3.tmp"}) write(name, "x");
    // The second number counts platform calls: 1 is the folder search and each deletion after it
    // adds one. A fault at call 3 lets one file go first, leaving 2, and a fault at call 1 deletes
    // nothing.
    platform_file_fault_inject(c.os_error, c.nth, 1);
    EXPECT_EQ(kill_name(path("*.tmp")), c.error) << c.what;
    // The injection is cleared before counting, so the next case starts without a fault.
    platform_file_fault_inject(0, 0, 0);
    size_t left = 0;
    for (const char* name : {"1.tmp", "2.tmp", "3.tmp"}) left += exists(name);
    EXPECT_EQ(left, c.left) << c.what;
  }
}
