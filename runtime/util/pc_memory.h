// The emulated PC's real-mode memory: one image of the address space, in which the run-time
// places its emulated hardware at the addresses a PC program expects to find it. Every
// address the run-time uses is in the map below, so that the whole layout can be read in
// one place and no two subsystems claim the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// The first megabyte, and the 65,520 bytes above it that segment 0xFFFF reaches.
constexpr size_t DOS_MEMORY_SIZE = 1114099;
// Zero at start; start-up zeroes it again before any subsystem places anything in it. Bytes
// that two threads hand over through (the keyboard buffer's head and tail, the keyboard
// flags, the tick count) are accessed as atomic bytes, as their owners' THREADING says.
extern uint8_t DosMemory[DOS_MEMORY_SIZE];
// Zeroes DosMemory. Only the stretches that are not zero already are written: the image is
// zero when the process starts, and a megabyte written with zeroes would be a megabyte of
// memory the process holds without need. Before any thread but the caller's uses it.
void dos_memory_zero();

// ---- The map ------------------------------------------------------------------------------
//  address           bytes   what                                       owner
//  0x417             1       keyboard flags: Shift, Ctrl, Alt, locks    input/ (keyboard)
//  0x418             1       keyboard flags: left keys, SysReq, Pause   input/ (keyboard)
//  0x41A, 0x41C      2 + 2   keyboard buffer head and tail offsets      input/ (keyboard)
//  0x41E..0x43D      32      keyboard buffer: 16 (character, scan)      input/ (keyboard)
//  0x46C..0x46E      3       BIOS tick count (0x46F is never written)   display/ (main loop)
//  0x496             1       keyboard flags: right keys, enhanced       input/ (keyboard)
//  0x500..0x104FF    65536   the segment string area                    strings/
//  0xA0000..0xAF9FF  64000   mode-13 pixels                             screen/ (SCREEN 13)
//  0xB8000..0xC7FFF  65536   text pages                                 screen/ (SCREEN 0)

// The BIOS data area, segment 0x0040. The keyboard buffer's head and tail hold offsets from
// here, of which only the low byte counts.
constexpr uint32_t BIOS_DATA_AREA = 0x400;
constexpr uint32_t BIOS_KEY_FLAGS = 0x417;        // Shift, Ctrl, Alt, the lock modes, Insert
constexpr uint32_t BIOS_KEY_FLAGS_LEFT = 0x418;   // left Ctrl/Alt, SysReq, Pause, keys held
constexpr uint32_t KEY_QUEUE_HEAD = 0x41A;
constexpr uint32_t KEY_QUEUE_TAIL = 0x41C;
constexpr uint8_t KEY_QUEUE_FIRST = 0x1E;  // 16 slots of (character, scan byte): 0x1E..0x3C
constexpr uint8_t KEY_QUEUE_END = 0x3E;    // wraps back to KEY_QUEUE_FIRST
constexpr uint32_t BIOS_TICK_COUNT = 0x46C;       // low three bytes, lowest first
constexpr uint32_t BIOS_KEY_FLAGS_RIGHT = 0x496;  // right Ctrl/Alt, enhanced keyboard

// The segment string area, segment 0x0050.
constexpr size_t SEGMENT_AREA_OFFSET = 0x500;
constexpr int32_t SEGMENT_AREA_SIZE = 65536;

// Video memory: mode 13's one page of 320 x 200 pixels, and the text pages, as many of
// them as fit (the rest live in memory of their own).
constexpr size_t MODE13_MEMORY = 0xA0000;
constexpr size_t MODE13_MEMORY_SIZE = 64000;
constexpr size_t TEXT_MEMORY = 0xB8000;
constexpr size_t TEXT_MEMORY_SIZE = 65536;

static_assert(BIOS_DATA_AREA + KEY_QUEUE_END <= BIOS_TICK_COUNT);
static_assert(BIOS_KEY_FLAGS_RIGHT < SEGMENT_AREA_OFFSET);
static_assert(SEGMENT_AREA_OFFSET + SEGMENT_AREA_SIZE <= MODE13_MEMORY);
static_assert(MODE13_MEMORY + MODE13_MEMORY_SIZE <= TEXT_MEMORY);
static_assert(TEXT_MEMORY + TEXT_MEMORY_SIZE <= DOS_MEMORY_SIZE);
