// Helpers for crafted hand-over files in tests.
#include "tools/testkit/chain_writer.h"

#include <cstdio>
#include <string>

namespace testkit {

// Head bytes in order: the CHAIN_FORMAT word, the directory length as a word, then the directory
// bytes without a terminator.
std::string chain_head(const std::string& directory) {
  std::string bytes;
  chain_word_append(bytes, CHAIN_FORMAT);
  chain_word_append(bytes, int32_t(directory.size()));
  return bytes + directory;
}

bool chain_file_write(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write; the answer is false if either the write or the
  // close failed.
  return std::fclose(file) == 0 && written;
}

}  // namespace testkit
