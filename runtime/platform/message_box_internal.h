// What the message-box files share: the box-type test, the desktop dialog process and the
// dismissal that takes every box down when the process is ended.
#pragma once

#include <cstdint>
#include <string>

inline bool message_box_is_yes_no(uint32_t type) { return (type & 0xF) == 0x4; }  // MB_YESNO

// Shows the box on the desktop named by DISPLAY, through the dialog process, and blocks the
// calling thread until it is answered. The answer, or 0 when the desktop could not show it,
// with what kept it from the screen in `failure`.
int32_t dialog_process_show(const char* text, const char* caption, uint32_t type,
                            std::string* failure);
// Ends the dialog process and waits for it (briefly): before this process is replaced by
// another program, which would never reap it. Boxes cannot be shown afterwards.
void dialog_process_end();

// True once platform_message_boxes_dismiss has run; every box then returns at once.
bool message_boxes_dismissed();
// The answer of a dismissed box: as if its window had been closed (No, or OK).
int32_t message_box_dismissed_answer(uint32_t type);
// Waits until `fd` has something to read, or its other end has closed (true), or the boxes
// are dismissed (false). The thread of a box waits here rather than in a read.
bool message_box_wait_readable(int fd);
