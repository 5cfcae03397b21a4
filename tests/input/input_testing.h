// Helpers for the INPUT tests: a fresh screen, keyboard and string memory; a typist that
// presses one key per pass of INPUT's key wait through key_down/key_up (and Enter when its
// keys run out); and snapshots of the editor after every pass.
#pragma once

#include "runtime/input/input_internal.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/strings/strings.h"
#include "tests/input/keyboard_testing.h"
#include "tests/screen/screen_support.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace input_testing {

constexpr int32_t ENTER = 13;
constexpr int32_t BACKSPACE = 8;
constexpr int32_t TAB = 9;

// Key codes of the characters of a text, in order.
inline std::vector<int32_t> K(const std::string& text) {
  std::vector<int32_t> keys;
  for (unsigned char c : text) keys.push_back(c);
  return keys;
}
inline std::vector<int32_t> operator+(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The keys still to type and what to do between keys.
struct Typist {
  std::vector<int32_t> keys;
  size_t next = 0;
  bool enter_sent = false;
  // Called on every pass of the key wait once the previous key has been handled.
  std::function<void()> between_keys;
};
inline Typist* ActiveTypist = nullptr;

inline void typist_hook() {
  Typist& t = *ActiveTypist;
  if (InputEditor.tab_pending > 0) return;  // TAB's spaces are still arriving
  if (t.between_keys) t.between_keys();
  int32_t code = ENTER;
  if (t.next < t.keys.size()) {
    code = t.keys[t.next++];
  } else {
    if (t.enter_sent) return;
    t.enter_sent = true;
  }
  key_down(code);
  key_up(code);
}

// A fresh run-time for INPUT: start-up screen, empty keyboard, no error, automatic display,
// and no memory kept from an earlier INPUT.
inline void input_fresh() {
  strings_start_once();
  screen_fresh();
  input_copies_release();
  keyboard_testing::keyboard_fresh();
  store_release(StopRequest, 0);
  store_release(AutoDisplay, 1);
  InputPollSleepMs = 0;
  InputWaitHook = typist_hook;
}

// Runs INPUT on this thread with the typist's keys; Enter follows the last key.
inline void input_run(Typist& typist, int32_t count, uint8_t newline = 1) {
  ActiveTypist = &typist;
  input_statement(count, newline);
  ActiveTypist = nullptr;
}
inline void input_type(const std::vector<int32_t>& keys, int32_t count, uint8_t newline = 1) {
  Typist t;
  t.keys = keys;
  input_run(t, count, newline);
}

inline std::string text_of(const BasicString* s) {
  return std::string(reinterpret_cast<const char*>(s->chars), size_t(s->length));
}
inline std::string accepted_line() {
  return std::string(reinterpret_cast<const char*>(InputEditor.accepted),
                     size_t(InputEditor.accepted_length));
}

template <class T>
std::vector<uint8_t> bytes_of(T value) {
  std::vector<uint8_t> b(sizeof value);
  std::memcpy(b.data(), &value, sizeof value);
  return b;
}

// Entry i of the call block.
inline void variable_set(int32_t i, void* variable, uint32_t type) {
  InputVariableTable[i] = variable;
  InputTypeTable[i] = type;
}

// The WritePage of the start-up screen.
inline ImageRecord* page0() { return WritePage.record; }

}  // namespace input_testing
