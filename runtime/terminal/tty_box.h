// Message boxes in the terminal: a framed box in the middle of the screen, answered from
// the keyboard as the window's boxes are, then the screen comes back.
#pragma once

#include <cstdint>
#include <string>

// The message-box hook; runs on the asking thread and waits there for the answer.
int32_t tty_box(const char* text, const char* caption, uint32_t type);

// The bytes that draw the box on a terminal of that size, for the hook and for tests.
std::string tty_box_drawing(const char* text, const char* caption, bool yes_no,
                            int32_t terminal_columns, int32_t terminal_rows);
