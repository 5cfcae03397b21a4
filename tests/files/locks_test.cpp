// Share-deny clauses on real files: a file opened with a lock clause keeps other openers
// out, in this process and in others, is neither emptied nor deleted while held, and is
// free again after CLOSE. Whole-file advisory locks have two strengths only, so any lock
// clause keeps out every other opener; the table pins that down.
#include "tests/files/file_fixture.h"

#include <cstdlib>

using namespace files_test;

using FileLocks = TempFolder;

TEST_F(FileLocks, SecondOpenAgainstTheFirstOnesClause) {
  write("f", "data");
  struct Case {
    int32_t first_lock;
    int32_t second_mode, second_access, second_lock;
    int32_t error;
  } cases[] = {
      {FILE_LOCK_NONE, FILE_MODE_BINARY, 0, FILE_LOCK_NONE, 0},
      {FILE_LOCK_SHARED, FILE_MODE_INPUT, 0, FILE_LOCK_SHARED, 0},
      {FILE_LOCK_NONE, FILE_MODE_BINARY, 0, FILE_LOCK_READ_WRITE, 70},
      {FILE_LOCK_READ_WRITE, FILE_MODE_BINARY, 0, FILE_LOCK_NONE, 70},
      {FILE_LOCK_READ_WRITE, FILE_MODE_INPUT, 0, FILE_LOCK_SHARED, 70},
      {FILE_LOCK_READ, FILE_MODE_APPEND, 0, FILE_LOCK_NONE, 70},
      {FILE_LOCK_WRITE, FILE_MODE_RANDOM, 0, FILE_LOCK_NONE, 70},
      // Stricter than the clause says: LOCK WRITE keeps out a reader as well.
      {FILE_LOCK_WRITE, FILE_MODE_BINARY, FILE_ACCESS_READ, FILE_LOCK_SHARED, 70},
  };
  for (const Case& c : cases) {
    files_reset();
    std::string row = "first lock " + std::to_string(c.first_lock) + ", then mode " +
                      std::to_string(c.second_mode) + " access " +
                      std::to_string(c.second_access) + " lock " + std::to_string(c.second_lock);
    ASSERT_EQ(open_name(path("f"), FILE_MODE_BINARY, 1, 0, c.first_lock), 0) << row;
    EXPECT_EQ(open_name(path("f"), c.second_mode, 2, c.second_access, c.second_lock), c.error)
        << row;
    EXPECT_EQ(file_number_state(2), c.error == 0 ? 1 : 0) << row;
  }
  EXPECT_EQ(contents("f"), "data");
}

TEST_F(FileLocks, OutputOnAHeldFileLeavesItsContents) {
  write("f", "precious");
  ASSERT_EQ(open_name(path("f"), FILE_MODE_BINARY, 1, 0, FILE_LOCK_READ_WRITE), 0);
  EXPECT_EQ(open_name(path("f"), FILE_MODE_OUTPUT, 2), 70);
  EXPECT_EQ(contents("f"), "precious");
}

TEST_F(FileLocks, CloseLetsTheNextOpenerIn) {
  write("f", "data");
  ASSERT_EQ(open_name(path("f"), FILE_MODE_BINARY, 1, 0, FILE_LOCK_READ_WRITE), 0);
  ASSERT_EQ(open_name(path("f"), FILE_MODE_BINARY, 2), 70);
  file_close(1, 1);
  EXPECT_EQ(open_name(path("f"), FILE_MODE_BINARY, 2, 0, FILE_LOCK_READ_WRITE), 0);
  // CLOSE without arguments drops every lock too.
  file_close(0, 0);
  EXPECT_EQ(open_name(path("f"), FILE_MODE_BINARY, 3, 0, FILE_LOCK_READ_WRITE), 0);
}

TEST_F(FileLocks, AnotherProcessIsKeptOutWhileTheLockIsHeld) {
  write("f", "data");
  ASSERT_EQ(open_name(path("f"), FILE_MODE_BINARY, 1, 0, FILE_LOCK_READ_WRITE), 0);
  std::string name = path("f");
  // The child's OPEN reports its error number as the exit code.
  EXPECT_EXIT(std::exit(open_name(name, FILE_MODE_INPUT, 2)), ::testing::ExitedWithCode(70), "");
  EXPECT_EXIT(std::exit(kill_name(name)), ::testing::ExitedWithCode(55), "");
  file_close(1, 1);
  EXPECT_EXIT(std::exit(open_name(name, FILE_MODE_INPUT, 2)), ::testing::ExitedWithCode(0), "");
}

TEST_F(FileLocks, KillRefusesAnOpenFileAndKeepsIt) {
  write("open.dat", "data");
  write("closed.dat", "data");
  ASSERT_EQ(open_name(path("open.dat"), FILE_MODE_INPUT, 1), 0);
  EXPECT_EQ(kill_name(path("open.dat")), 55);
  EXPECT_TRUE(exists("open.dat"));
  EXPECT_EQ(kill_name(path("closed.dat")), 0);
  EXPECT_FALSE(exists("closed.dat"));
  file_close(1, 1);
  EXPECT_EQ(kill_name(path("open.dat")), 0);
  EXPECT_FALSE(exists("open.dat"));
}
