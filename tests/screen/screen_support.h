// Helpers for the screen tests: a fresh start-up screen, taking the pending error, and
// reading cells of a text page.
#pragma once

#include "runtime/errors/errors.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/strings.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/shared_word.h"

#include <cstring>
#include <functional>
#include <string>

// The screen as start-up leaves it (SCREEN 0, 80 x 25, 8 pages), no error pending.
inline void screen_fresh() {
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
  fault_disarm(ImageMemoryFault);
  screen_startup();
}

// The image memory that `action` asks for, counted by the fault hook armed far ahead.
inline int32_t image_memory_calls(const std::function<void()>& action) {
  constexpr int32_t FAR_AHEAD = 1 << 30;
  fault_arm(ImageMemoryFault, FAR_AHEAD);
  action();
  int32_t calls = FAR_AHEAD - load_acquire(ImageMemoryFault.next);
  fault_disarm(ImageMemoryFault);
  return calls;
}

// String memory for tests that print BasicStrings (made once per process).
inline void strings_start_once() {
  static bool started = false;
  if (!started) string_startup(0, nullptr);
  started = true;
}

// The pending error number, cleared.
inline int32_t error_take() {
  int32_t e = load_acquire(PendingError);
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
  return e;
}

inline void print(const std::string& s, bool newline) {
  print_text(reinterpret_cast<const uint8_t*>(s.data()), int32_t(s.size()), newline);
}

inline const uint8_t* cell_at(const ImageRecord* r, int column, int row) {
  return image_data(r) + (size_t(row - 1) * r->width + size_t(column - 1)) * 2;
}
inline uint8_t char_at(const ImageRecord* r, int column, int row) { return cell_at(r, column, row)[0]; }
inline uint8_t attribute_at(const ImageRecord* r, int column, int row) { return cell_at(r, column, row)[1]; }

// Characters of a text row, trailing blanks removed.
inline std::string row_text(const ImageRecord* r, int row) {
  std::string s;
  for (int c = 1; c <= r->width; ++c) s += char(char_at(r, c, row));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// True when every cell of the row is a blank in the attribute.
inline bool row_blank(const ImageRecord* r, int row, uint8_t attribute = 7) {
  for (int c = 1; c <= r->width; ++c)
    if (char_at(r, c, row) != ' ' || attribute_at(r, c, row) != attribute) return false;
  return true;
}

inline ImageRecord* page_record(int32_t page) { return image_record(PageTable.slots[page]); }
