// The sending side of CHAIN for tests: the run-time's own writer of hand-over files (file
// name from TIMER, command-line tail, directory, sections in their order and under their
// conditions, runtime/frame/chain_send.cpp), and small helpers to build crafted files.
#pragma once

#include "runtime/frame/frame.h"

#include <cstdint>
#include <string>

namespace testkit {

using ::chain_command_line;
using ::chain_directory;
using ::chain_file_bytes;
using ::chain_file_name;
using ::chain_screen_bytes;
using ::chain_word_append;

// The file head: format number and the directory with its length (for building crafted
// files).
std::string chain_head(const std::string& directory);

// Writes bytes to a file (replacing it); false when it cannot.
bool chain_file_write(const std::string& path, const std::string& bytes);

}  // namespace testkit
