// Shared by the two files of CHAIN reception only: the screen-state restore that reads the
// tagged sections of the hand-over file.
#pragma once

#include <cstdint>

// Reads the screen sections of the open hand-over file from its current position and
// rebuilds the screen from them. Stops at the first tag out of place, at a page number or
// size that no record can hold, and at once while an error is pending, such as the error
// of a statement that refuses a stored value.
void chain_screen_restore(int32_t file_number);
