// The sending side of CHAIN for tests: makes hand-over files from the screen of this process
// by the sender's rules (file name from TIMER, command-line tail, directory, sections in
// their order and under their conditions), and small helpers to build crafted files.
#pragma once

#include <cstdint>
#include <string>

namespace testkit {

// The hand-over file name a sender picks from its TIMER(0.001) reading (seconds since
// midnight): "chain" and d = fraction of the seconds times 999, rounded to nearest (ties to
// even), taken as 100 when it is 99 or less, and ".tmp".
std::string chain_file_name(double timer_seconds);

// COMMAND$ as the new program sees it: the sender appends a space, the marker and the file
// name to the arguments; the space vanishes with the argument splitting when there are none.
std::string chain_command_line(const std::string& arguments, const std::string& file_name);

// The directory a sender hands over for a CHAIN target path: the target's folder, or the
// sender's current directory when the path names none; without the trailing separator
// (the root folder stays "/").
std::string chain_directory(const std::string& target_path, const std::string& current_directory);

// The whole hand-over file for the screen of this process as it stands: format number,
// directory, screen sections, end tag and terminator.
std::string chain_file_bytes(const std::string& directory);
// Only the screen sections, from the first tag to the end tag.
std::string chain_screen_bytes();

// Appends a 32-bit little-endian word (for building crafted files).
void chain_word_append(std::string& bytes, int32_t word);
// The file head: format number and the directory with its length.
std::string chain_head(const std::string& directory);

// Writes bytes to a file (replacing it); false when it cannot.
bool chain_file_write(const std::string& path, const std::string& bytes);

}  // namespace testkit
