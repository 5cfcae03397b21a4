// Pasting into the window: the pasted text is typed as keys at the pace the program takes
// them. It waits here as key codes and goes into the BIOS keyboard buffer while that has
// room, so nothing is lost however long the text. Characters become the screen's code page
// as typed keys do (the nearest letter for one it lacks; nothing for one it cannot show); a
// line break is Enter, a tab is Tab, other control characters are left out.
// Window thread only.
#include "runtime/display/display_internal.h"
#include "runtime/input/keyboard.h"
#include "runtime/util/code_page.h"

#include <deque>

namespace {

// The keys still to type, oldest first.
std::deque<int32_t> PasteKeys;

// The BIOS buffer holds 15 keys; one is left for the keys the user types meanwhile.
constexpr int32_t PASTE_KEYS_IN_BUFFER = 14;

}  // namespace

std::vector<int32_t> paste_key_codes(const char* utf8, size_t length) {
  std::vector<int32_t> codes;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(utf8);
  char32_t previous = 0;
  for (size_t i = 0; i < length;) {
    char32_t c = 0;
    const int32_t n = utf8_decode(bytes + i, int32_t(length - i), &c);
    if (n <= 0) {  // a cut or malformed sequence: dropped
      i += n < 0 ? size_t(-n) : length - i;
      continue;
    }
    i += size_t(n);
    if (c == U'\n' && previous == U'\r') {  // one line break, however it is written
      previous = c;
      continue;
    }
    previous = c;
    if (c == U'\r' || c == U'\n') {
      codes.push_back(13);
    } else if (c == U'\t') {
      codes.push_back(9);
    } else if (c >= 0x20 && c != 0x7F) {
      if (int32_t code = character_key_code(c); code > 0) codes.push_back(code);
    }
  }
  return codes;
}

void paste_queue_add(const char* utf8, size_t length) {
  for (int32_t code : paste_key_codes(utf8, length)) PasteKeys.push_back(code);
}

bool paste_queue_drain() {
  // Held Ctrl or Alt would turn the pasted characters into other keys: wait for their release.
  while (!PasteKeys.empty() && key_queue_count() < PASTE_KEYS_IN_BUFFER &&
         !key_is_down(KEY_LEFT_CTRL) && !key_is_down(KEY_RIGHT_CTRL) &&
         !key_is_down(KEY_LEFT_ALT) && !key_is_down(KEY_RIGHT_ALT)) {
    const int32_t code = PasteKeys.front();
    PasteKeys.pop_front();
    key_down(code);
    key_up(code);
  }
  return !PasteKeys.empty();
}
