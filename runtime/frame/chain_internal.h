// Shared by the two files of CHAIN reception only: the screen-state restore that reads the
// tagged sections of the hand-over file.
#pragma once

#include <cstdint>

// Reads the screen sections of the open hand-over file from its current position and
// rebuilds the screen from them. Stops at the first tag out of place, at a page number or
// size no sender can have, and at once while an error is pending.
void chain_screen_restore(int32_t file_number);
