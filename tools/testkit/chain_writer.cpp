// The sending side of CHAIN for tests: the run-time's own writer of hand-over files, and
// the small helpers that build crafted ones.
#include "tools/testkit/chain_writer.h"

#include "runtime/frame/frame.h"

#include <cstdio>
#include <string>

namespace testkit {

std::string chain_file_name(double timer_seconds) { return ::chain_file_name(timer_seconds); }

std::string chain_command_line(const std::string& arguments, const std::string& file_name) {
  return ::chain_command_line(arguments, file_name);
}

std::string chain_directory(const std::string& target_path, const std::string& current_directory) {
  return ::chain_directory(target_path, current_directory);
}

void chain_word_append(std::string& bytes, int32_t word) { ::chain_word_append(bytes, word); }

std::string chain_head(const std::string& directory) {
  std::string bytes;
  chain_word_append(bytes, CHAIN_FORMAT);
  chain_word_append(bytes, int32_t(directory.size()));
  return bytes + directory;
}

std::string chain_screen_bytes() { return ::chain_screen_bytes(); }

std::string chain_file_bytes(const std::string& directory) { return ::chain_file_bytes(directory); }

bool chain_file_write(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace testkit
