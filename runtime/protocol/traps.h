// The trap tables of ON KEY and the button traps of input devices: the keyboard and the
// mouse on the window thread count occurrences in them, and the program thread delivers
// them at its statement boundaries (service_events). ON TIMER's table belongs to the
// timer alone (frame.h).
#pragma once

#include <atomic>
#include <cstdint>

struct BasicString;

// THREADING: start-up sets the records' codes before any other thread exists. A producer
// loads state (acquire), adds to pending, then raises EventFlag (release); the dispatcher
// (program thread) takes one occurrence at a time from pending by an atomic subtraction.
struct KeyTrapRecord {
  int32_t handler;
  int64_t argument;
  std::atomic<uint8_t> state;    // 1 = trapping on
  std::atomic<uint8_t> pending;  // occurrences not yet delivered (keyboard handling adds)
  int32_t key_code;
  int32_t alternative_key_code;
  uint8_t scan_code;             // of a user-defined key
  uint8_t shift_flags;
  BasicString* soft_key_text;    // null = none
};
constexpr int32_t KEY_TRAP_COUNT = 32;
extern KeyTrapRecord KeyTrapTable[KEY_TRAP_COUNT];

struct ButtonTrapRecord {
  int32_t handler;
  int64_t argument;
  std::atomic<uint8_t> state;
  std::atomic<uint8_t> pending;
};
struct InputDeviceRecord {
  int32_t number;
  int32_t kind;  // 1 = a device with button traps
};
constexpr int32_t INPUT_DEVICE_COUNT = 11;
constexpr int32_t BUTTON_TRAP_COUNT = 65536;
extern InputDeviceRecord InputDeviceTable[INPUT_DEVICE_COUNT + 1];  // numbered from 1
extern int32_t InputDeviceCount;
extern ButtonTrapRecord ButtonTrapTable[BUTTON_TRAP_COUNT];
