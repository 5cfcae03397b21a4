// What the message-box files share: the box-type test and the desktop dialog process.
#pragma once

#include <cstdint>

inline bool message_box_is_yes_no(uint32_t type) { return (type & 0xF) == 0x4; }  // MB_YESNO

// Shows the box on the desktop named by DISPLAY, through the dialog process, and blocks the
// calling thread until it is answered. The answer, or 0 when the desktop could not show it.
int32_t dialog_process_show(const char* text, const char* caption, uint32_t type);
