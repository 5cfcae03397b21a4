// Golden screens: a text screen's characters and attributes as a small fixture file, and a
// comparison that reports the differing rows in a readable form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// Fixture format (plain text, one item per line):
//   # a comment
//   screen 80 25
//   |Kerem adja meg a neve't: ? Peter|     one line per row, between bars; a row may be
//   ...                                    shorter than the screen (blanks follow); bytes
//                                          outside 32..126 are written \xHH
//   attributes all 07                      every cell, or "attributes" followed by one
//                                          line per row of runs "HHxN" (hex, count)
//   cursor 26 25                           optional: column and row, 1-based
struct GoldenScreen {
  int width = 0, height = 0;
  std::vector<uint8_t> characters, attributes;  // row-major
  int cursor_column = 0, cursor_row = 0;        // 0: the cursor is not compared
};

bool golden_parse(const std::string& text, GoldenScreen& out, std::string& error);
bool golden_load(const std::string& path, GoldenScreen& out, std::string& error);
// Path of a fixture kept with the tests, tests/screen/golden/<name>, in this build's source
// tree (a compiler launcher may have compiled __FILE__ as a path relative to the build).
std::string golden_fixture_path(const std::string& name);
// A screen from text cells (character byte, then attribute byte), cursor not set.
GoldenScreen golden_capture(const uint8_t* cells, int width, int height);
// The fixture text of a screen (for writing a new fixture).
std::string golden_format(const GoldenScreen& screen);
// Empty when the screens agree; otherwise every differing row (expected and actual, with
// markers under the differing columns), differing attribute runs and the cursor.
std::string golden_diff(const GoldenScreen& expected, const GoldenScreen& actual);

}  // namespace testkit
