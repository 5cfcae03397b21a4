// Shared by the file tests: a temporary folder of real files that disappears afterwards,
// and running a file statement the way a compiled statement does (error taken and cleared).
#pragma once

#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace files_test {

// The error the statement left pending, cleared as the statement-end service would.
inline int32_t error_take() {
  int32_t number = load_acquire(PendingError);
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
  return number;
}

// Runs one statement and returns its error number (0 = none).
template <class Statement>
int32_t statement(Statement&& run) {
  error_take();
  run();
  return error_take();
}

inline int32_t open_name(const std::string& name, int32_t mode, int32_t number,
                         int32_t access = FILE_ACCESS_NONE, int32_t lock = FILE_LOCK_NONE,
                         int64_t record_length = -1, int32_t record_length_given = 0) {
  return statement([&] {
    file_open_bytes(reinterpret_cast<const uint8_t*>(name.data()), int32_t(name.size()), mode,
                    access, lock, number, record_length, record_length_given);
  });
}

inline int32_t kill_name(const std::string& pattern) {
  return statement([&] {
    file_kill_bytes(reinterpret_cast<const uint8_t*>(pattern.data()), int32_t(pattern.size()));
  });
}

inline int32_t get_bytes(int32_t number, int64_t position, int32_t position_given, void* buffer,
                         int32_t length) {
  return statement([&] {
    MemoryBlock block{};
    memory_block_set(&block, buffer, length);
    file_get(number, position, &block, position_given);
  });
}

inline const FileRecord* record_of(int32_t number) {
  if (number < 1 || number > FileNumberTable.size) return nullptr;
  int32_t index = FileNumberTable.entries[number];
  return index < 0 ? nullptr : &FileRecordTable.records[index];
}

// Closes everything and forgets any pending error or injected fault.
inline void files_reset() {
  platform_file_fault_inject(0, 0, 0);
  error_take();
  file_close(0, 0);
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder : public ::testing::Test {
 public:
  std::filesystem::path folder;

  void SetUp() override {
    files_reset();
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("files_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    files_reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::string path(const std::string& name) const { return (folder / name).string(); }
  bool exists(const std::string& name) const { return std::filesystem::exists(folder / name); }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string contents(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

}  // namespace files_test
