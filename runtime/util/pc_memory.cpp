// The emulated PC's real-mode memory image; its map is in pc_memory.h.
#include "runtime/util/pc_memory.h"

#include <algorithm>
#include <cstring>

uint8_t DosMemory[DOS_MEMORY_SIZE];

void dos_memory_zero() {
  // A page never written reads as the system's one zero page and costs nothing to look at.
  constexpr size_t STRETCH = 4096;
  static const uint8_t Zeroes[STRETCH] = {};
  for (size_t at = 0; at < DOS_MEMORY_SIZE; at += STRETCH) {
    const size_t n = std::min(STRETCH, DOS_MEMORY_SIZE - at);
    if (std::memcmp(DosMemory + at, Zeroes, n) != 0) std::memset(DosMemory + at, 0, n);
  }
}
