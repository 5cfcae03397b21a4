// Helpers for the keyboard tests: a clean keyboard, key sequences, and what came out of the
// BIOS buffer, the key-event ring and port 0x60.
#pragma once

#include "runtime/errors/errors.h"
#include "runtime/input/keyboard_internal.h"
#include "runtime/protocol/protocol.h"
#include "runtime/protocol/traps.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/util/shared_word.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace keyboard_testing {

struct Key {
  bool down;
  int32_t code;
};
inline Key D(int32_t code) { return {true, code}; }
inline Key U(int32_t code) { return {false, code}; }

inline void keys_send(const std::vector<Key>& keys) {
  for (const Key& k : keys) k.down ? key_down(k.code) : key_up(k.code);
}

using Pair = std::pair<int32_t, int32_t>;  // (character, scan byte)

inline std::vector<Pair> pairs_take() {
  std::vector<Pair> out;
  KeyPair p;
  while (key_queue_take(&p)) out.push_back({p.character, p.scan});
  return out;
}

inline std::vector<int32_t> events_take() {
  std::vector<int32_t> out;
  for (int32_t e = key_event_take(); e != 0; e = key_event_take()) out.push_back(e);
  return out;
}

// The scan codes waiting at port 0x60, oldest first.
inline std::vector<int32_t> scan_codes_take() {
  std::vector<int32_t> out;
  for (int32_t n = ScanCodeQueue.count; n > 0; --n) out.push_back(scan_code_read());
  return out;
}

inline uint8_t dos_byte(uint32_t offset) {
  return load_acquire(std::atomic_ref<uint8_t>(DosMemory[offset]));
}

// A keyboard as start-up leaves it with nothing held, and quiet protocol words.
inline void keyboard_fresh() {
  std::memset(DosMemory, 0, 0x500);
  keyboard_reset();
  for (KeyTrapRecord& r : KeyTrapTable) {
    r.handler = 0;
    store_release(r.state, 0);
    store_release(r.pending, 0);
    r.key_code = 0;
    r.alternative_key_code = 0;
    r.scan_code = 0;
    r.shift_flags = 0;
    r.soft_key_text = nullptr;
  }
  store_release(PauseFlag, 0);
  store_release(EventFlag, 0);
  store_release(CloseRequest, 0);
  store_release(ExitRequest, 0);
  store_release(ExitTrapEnabled, 0);
  store_release(PendingError, 0);
  store_release(FullScreenRequest, -1);
  store_release(FullScreenMode, 0);
  store_release(FullScreenSmooth, 0);
  store_release(ForceFullFrame, 0);
}

}  // namespace keyboard_testing
