// The text a program's window shows, read back as a person would read it: a screenshot of
// the window cut into cells and matched against the built-in font's glyphs. The glyph
// tables must be loaded in the test process first (font_glyphs_load, font_metrics_load).
#pragma once

#include <string>
#include <vector>

namespace testkit {

// The window's rows as code page bytes, unreadable cells as 0; empty when the window cannot
// be read (not mapped yet, off the screen).
std::vector<std::string> window_text_rows(const std::string& display, unsigned long window);

// Reads the window until a row starts with `text` (at its first column when `at_start`,
// anywhere in the row otherwise) or timeout_ms have passed; true when one did. The rows last
// read are left in *rows.
bool window_text_wait(const std::string& display, unsigned long window, const std::string& text,
                      bool at_start, int timeout_ms, std::vector<std::string>* rows);

// Rows for a failure message: printable ASCII as it is, other bytes as <n>.
std::string window_text_show(const std::vector<std::string>& rows);

}  // namespace testkit
