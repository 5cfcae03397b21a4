// The CHAIN reception harness between inputs: the working directory stays the one the
// process found, wherever a hand-over file sends the reception, and the harness's
// temporary folder goes at the end, also a folder that a process ending at once left.
#include "fuzz/chain_fuzz_case.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

std::string input_with_directory(const std::string& directory) {
  chain_fuzz::start();
  return chain_fuzz::input_encode(1, "", chain_fuzz::sender_file(2, directory));
}

std::string run(const std::string& input) {
  return chain_fuzz::run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

TEST(ChainFuzzHarness, EveryRunReturnsToTheWorkingDirectoryItFound) {
  struct Case {
    const char* what;
    std::string input;
  } cases[] = {
      {"a sender in the root directory", input_with_directory("/")},
      {"a sender in the temporary directory", input_with_directory(fs::temp_directory_path().string())},
      {"a sender's own folder", input_with_directory("")},
      {"a directory that does not exist", input_with_directory("/no/such/folder")},
      {"a command line without a marker", chain_fuzz::input_encode(0xC3, "abc", "")},
      {"no input at all", ""},
  };
  fs::path before = fs::current_path();
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.input), "") << c.what;
    EXPECT_EQ(fs::current_path(), before) << c.what;
  }
  chain_fuzz::finish();
}

TEST(ChainFuzzHarness, FinishLeavesNothingBehindAndTheNextRunStartsAfresh) {
  fs::path kept = fs::current_path();
  fs::current_path("/");  // a fuzzer started anywhere, not in the temporary directory
  fs::path before = fs::current_path();
  for (int pass = 0; pass < 2; ++pass) {
    std::string input = input_with_directory("/");
    fs::path folder = chain_fuzz::folder();
    ASSERT_TRUE(fs::exists(folder)) << pass;
    EXPECT_EQ(run(input), "") << pass;
    chain_fuzz::finish();
    EXPECT_FALSE(fs::exists(folder)) << pass;
    EXPECT_EQ(fs::current_path(), before) << pass;
  }
  fs::current_path(kept);
}

TEST(ChainFuzzHarness, FoldersOfProcessesThatEndedAreTakenAway) {
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  fs::path stale = fs::temp_directory_path() / ("chain_fuzz_" + std::to_string(ended));
  fs::path running = fs::temp_directory_path() / ("chain_fuzz_" + std::to_string(getppid()));
  fs::create_directories(stale / "inside");
  bool running_existed = fs::exists(running);
  fs::create_directories(running);
  chain_fuzz::stale_folders_sweep();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running)) << "its process still runs";
  if (!running_existed) fs::remove_all(running);
  fs::remove_all(stale);
}
