// Records that only the errors folder touches: the table of critical error numbers.
#pragma once

#include <cstdint>

// A range of error numbers that end the process at once, with the box they show.
struct CriticalError {
  int32_t first, last;
  const char* caption;  // null: "Critical Error #" and the number minus 500
  const char* text;
};

// The critical-error record of a number, or null for a number that is not critical.
const CriticalError* critical_error_find(int32_t number);
