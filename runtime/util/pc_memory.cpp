// The emulated PC's real-mode memory image; its map is in pc_memory.h.
#include "runtime/util/pc_memory.h"

uint8_t DosMemory[DOS_MEMORY_SIZE];
