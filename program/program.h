// The dialogue program, translated from BASIC.
#pragma once

#include <cstdint>

// The compiled program; runs on ProgramThread and never returns.
void run_program(int32_t unused);
