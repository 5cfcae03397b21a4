// Shared by the CHAIN reception tests: a temporary folder as the working directory, the
// command line set as start-up would have made it, and hand-over files made by the
// sender's rules (tools/testkit/chain_writer.h).
#pragma once

#include "runtime/files/files.h"
#include "runtime/frame/frame.h"
#include "tests/screen/screen_support.h"
#include "tools/testkit/chain_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace chain_test {

namespace fs = std::filesystem;

inline std::string command_line_text() {
  return std::string(reinterpret_cast<const char*>(CommandLine->chars), size_t(CommandLine->length));
}

inline void command_line_set(const std::string& line) {
  string_assign(CommandLine, string_from_bytes(line.data(), int32_t(line.size())));
}

// The announcing command line for a file name, with nothing in front.
inline std::string announcing(const std::string& name) { return testkit::chain_command_line("", name); }

class ChainFolder : public ::testing::Test {
 public:
  fs::path folder;
  fs::path original;

  void SetUp() override {
    strings_start_once();
    screen_fresh();
    file_close(0, 0);
    ChainPageBytesLimit = -1;
    static std::atomic<int> counter{0};
    original = fs::current_path();
    folder = fs::temp_directory_path() /
             ("chain_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(folder);
    // The canonical form, as the working directory reads back after a change.
    folder = fs::canonical(folder);
    fs::current_path(folder);
    command_line_set("");
  }
  void TearDown() override {
    file_close(0, 0);
    error_take();
    fs::current_path(original);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  bool exists(const std::string& name) const { return fs::exists(folder / name); }
  void write(const std::string& name, const std::string& bytes) const {
    ASSERT_TRUE(testkit::chain_file_write((folder / name).string(), bytes)) << name;
  }

  // Runs the reception with this command line; returns the error it left pending.
  int32_t receive(const std::string& command_line) {
    command_line_set(command_line);
    chain_receive();
    return error_take();
  }
};

// A sender's screen that differs visibly from the start-up screen: 40 columns, some text.
inline std::string forty_column_file(const std::string& directory) {
  screen_fresh();
  width_set(0, 40, 25, 3);
  print("handed over", true);
  std::string bytes = testkit::chain_file_bytes(directory);
  screen_fresh();
  return bytes;
}

}  // namespace chain_test
