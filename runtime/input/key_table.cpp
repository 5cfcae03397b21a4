// The key translation table: for every key of the PC keyboard that has a row, its make code
// and the BIOS value it produces alone, with Shift, with Ctrl, with Alt, and (keypad digits
// and full stop) with Num Lock and with Num Lock and Shift. Rows not listed give nothing.
#include "runtime/input/keyboard_internal.h"

namespace {

// One listed row: its index, its make code, then the values for normal, Shift, Ctrl, Alt,
// Num Lock, Num Lock with Shift (0: the combination gives nothing).
struct RowSource {
  int16_t row;
  uint8_t make_code;
  uint16_t normal, shift, ctrl, alt;
  uint16_t num_lock = 0, num_lock_shift = 0;  // keypad rows only
};

constexpr int16_t ext(int32_t scan) { return static_cast<int16_t>(KEY_ROW_EXTENDED + scan); }
constexpr int16_t pad(int32_t key) { return static_cast<int16_t>(KEY_ROW_KEYPAD + key); }

constexpr RowSource Rows[] = {
    // Character keys with their own Ctrl and Alt values: Backspace, Tab, Enter, Esc, space.
    {8, 0x0E, 8, 8, 127, 0x0E00},
    {9, 0x0F, 9, 0x0F00, 0x9400, 0},
    {13, 0x1C, 13, 13, 10, 0},
    {27, 0x01, 27, 27, 27, 0},
    {32, 0x39, 32, 32, 32, 0},

    // Characters 33..126: both characters of a key share its make code, Ctrl and Alt values;
    // normal and Shift are the character itself (the producer has applied Shift already).
    {'1', 0x02, '1', '1', 0, 0x7800}, {'!', 0x02, '!', '!', 0, 0x7800},
    {'2', 0x03, '2', '2', 0x0300, 0x7900}, {'@', 0x03, '@', '@', 0x0300, 0x7900},
    {'3', 0x04, '3', '3', 0, 0x7A00}, {'#', 0x04, '#', '#', 0, 0x7A00},
    {'4', 0x05, '4', '4', 0, 0x7B00}, {'$', 0x05, '$', '$', 0, 0x7B00},
    {'5', 0x06, '5', '5', 0, 0x7C00}, {'%', 0x06, '%', '%', 0, 0x7C00},
    {'6', 0x07, '6', '6', 30, 0x7D00}, {'^', 0x07, '^', '^', 30, 0x7D00},
    {'7', 0x08, '7', '7', 0, 0x7E00}, {'&', 0x08, '&', '&', 0, 0x7E00},
    {'8', 0x09, '8', '8', 0, 0x7F00}, {'*', 0x09, '*', '*', 0, 0x7F00},
    {'9', 0x0A, '9', '9', 0, 0x8000}, {'(', 0x0A, '(', '(', 0, 0x8000},
    {'0', 0x0B, '0', '0', 0, 0x8100}, {')', 0x0B, ')', ')', 0, 0x8100},
    {'-', 0x0C, '-', '-', 31, 0x8200}, {'_', 0x0C, '_', '_', 31, 0x8200},
    {'=', 0x0D, '=', '=', 0, 0x8300}, {'+', 0x0D, '+', '+', 0, 0x8300},
    {'[', 0x1A, '[', '[', 27, 0x1A00}, {'{', 0x1A, '{', '{', 27, 0x1A00},
    {']', 0x1B, ']', ']', 29, 0x1B00}, {'}', 0x1B, '}', '}', 29, 0x1B00},
    {';', 0x27, ';', ';', 0, 0x2700}, {':', 0x27, ':', ':', 0, 0x2700},
    {'\'', 0x28, '\'', '\'', 0, 0x2800}, {'"', 0x28, '"', '"', 0, 0x2800},
    {'`', 0x29, '`', '`', 0, 0x2900}, {'~', 0x29, '~', '~', 0, 0x2900},
    {'\\', 0x2B, '\\', '\\', 28, 0x2B00}, {'|', 0x2B, '|', '|', 28, 0x2B00},
    {',', 0x33, ',', ',', 0, 0x3300}, {'<', 0x33, '<', '<', 0, 0x3300},
    {'.', 0x34, '.', '.', 0, 0x3400}, {'>', 0x34, '>', '>', 0, 0x3400},
    {'/', 0x35, '/', '/', 0, 0x3500}, {'?', 0x35, '?', '?', 0, 0x3500},
    // Letters: Ctrl gives 1..26, Alt the make code as the scan byte of character 0.
    {'A', 0x1E, 'A', 'A', 1, 0x1E00}, {'a', 0x1E, 'a', 'a', 1, 0x1E00},
    {'B', 0x30, 'B', 'B', 2, 0x3000}, {'b', 0x30, 'b', 'b', 2, 0x3000},
    {'C', 0x2E, 'C', 'C', 3, 0x2E00}, {'c', 0x2E, 'c', 'c', 3, 0x2E00},
    {'D', 0x20, 'D', 'D', 4, 0x2000}, {'d', 0x20, 'd', 'd', 4, 0x2000},
    {'E', 0x12, 'E', 'E', 5, 0x1200}, {'e', 0x12, 'e', 'e', 5, 0x1200},
    {'F', 0x21, 'F', 'F', 6, 0x2100}, {'f', 0x21, 'f', 'f', 6, 0x2100},
    {'G', 0x22, 'G', 'G', 7, 0x2200}, {'g', 0x22, 'g', 'g', 7, 0x2200},
    {'H', 0x23, 'H', 'H', 8, 0x2300}, {'h', 0x23, 'h', 'h', 8, 0x2300},
    {'I', 0x17, 'I', 'I', 9, 0x1700}, {'i', 0x17, 'i', 'i', 9, 0x1700},
    {'J', 0x24, 'J', 'J', 10, 0x2400}, {'j', 0x24, 'j', 'j', 10, 0x2400},
    {'K', 0x25, 'K', 'K', 11, 0x2500}, {'k', 0x25, 'k', 'k', 11, 0x2500},
    {'L', 0x26, 'L', 'L', 12, 0x2600}, {'l', 0x26, 'l', 'l', 12, 0x2600},
    {'M', 0x32, 'M', 'M', 13, 0x3200}, {'m', 0x32, 'm', 'm', 13, 0x3200},
    {'N', 0x31, 'N', 'N', 14, 0x3100}, {'n', 0x31, 'n', 'n', 14, 0x3100},
    {'O', 0x18, 'O', 'O', 15, 0x1800}, {'o', 0x18, 'o', 'o', 15, 0x1800},
    {'P', 0x19, 'P', 'P', 16, 0x1900}, {'p', 0x19, 'p', 'p', 16, 0x1900},
    {'Q', 0x10, 'Q', 'Q', 17, 0x1000}, {'q', 0x10, 'q', 'q', 17, 0x1000},
    {'R', 0x13, 'R', 'R', 18, 0x1300}, {'r', 0x13, 'r', 'r', 18, 0x1300},
    {'S', 0x1F, 'S', 'S', 19, 0x1F00}, {'s', 0x1F, 's', 's', 19, 0x1F00},
    {'T', 0x14, 'T', 'T', 20, 0x1400}, {'t', 0x14, 't', 't', 20, 0x1400},
    {'U', 0x16, 'U', 'U', 21, 0x1600}, {'u', 0x16, 'u', 'u', 21, 0x1600},
    {'V', 0x2F, 'V', 'V', 22, 0x2F00}, {'v', 0x2F, 'v', 'v', 22, 0x2F00},
    {'W', 0x11, 'W', 'W', 23, 0x1100}, {'w', 0x11, 'w', 'w', 23, 0x1100},
    {'X', 0x2D, 'X', 'X', 24, 0x2D00}, {'x', 0x2D, 'x', 'x', 24, 0x2D00},
    {'Y', 0x15, 'Y', 'Y', 25, 0x1500}, {'y', 0x15, 'y', 'y', 25, 0x1500},
    {'Z', 0x2C, 'Z', 'Z', 26, 0x2C00}, {'z', 0x2C, 'z', 'z', 26, 0x2C00},

    // Extended keys (code 0xNN00, row 256 + NN; the make code is NN except for F11, F12).
    {ext(0x3B), 0x3B, 0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {ext(0x3C), 0x3C, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {ext(0x3D), 0x3D, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {ext(0x3E), 0x3E, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {ext(0x3F), 0x3F, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {ext(0x40), 0x40, 0x4000, 0x5900, 0x6300, 0x6D00},
    {ext(0x41), 0x41, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {ext(0x42), 0x42, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {ext(0x43), 0x43, 0x4300, 0x5C00, 0x6600, 0x7000},
    {ext(0x44), 0x44, 0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {ext(0x85), 0x57, 0x8500, 0x8500, 0x8900, 0x8B00},  // F11
    {ext(0x86), 0x58, 0x8600, 0x8600, 0x8A00, 0x8C00},  // F12
    {ext(0x47), 0x47, 0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {ext(0x48), 0x48, 0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {ext(0x49), 0x49, 0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {ext(0x4B), 0x4B, 0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {ext(0x4D), 0x4D, 0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {ext(0x4F), 0x4F, 0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {ext(0x50), 0x50, 0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {ext(0x51), 0x51, 0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {ext(0x52), 0x52, 0x5200, 0x5200, 0x9200, 0xA200},  // Insert
    {ext(0x53), 0x53, 0x5300, 0x5300, 0x9300, 0xA300},  // Delete

    // Keypad (row 512 + key). Digits and full stop: without Num Lock the extended key of the
    // same place, with Shift or Num Lock the character, with both the extended key again.
    {pad(0), 0x52, 0x5200, '0', 0x9200, 0, '0', 0x5200},
    {pad(1), 0x4F, 0x4F00, '1', 0x7500, 0, '1', 0x4F00},
    {pad(2), 0x50, 0x5000, '2', 0x9100, 0, '2', 0x5000},
    {pad(3), 0x51, 0x5100, '3', 0x7600, 0, '3', 0x5100},
    {pad(4), 0x4B, 0x4B00, '4', 0x7300, 0, '4', 0x4B00},
    {pad(5), 0x4C, 0x4C00, '5', 0x8F00, 0, '5', 0x4C00},
    {pad(6), 0x4D, 0x4D00, '6', 0x7400, 0, '6', 0x4D00},
    {pad(7), 0x47, 0x4700, '7', 0x7700, 0, '7', 0x4700},
    {pad(8), 0x48, 0x4800, '8', 0x8D00, 0, '8', 0x4800},
    {pad(9), 0x49, 0x4900, '9', 0x8400, 0, '9', 0x4900},
    {pad(10), 0x53, 0x5300, '.', 0x9300, 0, '.', 0x5300},
    {pad(11), 0x35, '/', '/', 0x9500, 0xA400, '/', '/'},
    {pad(12), 0x37, '*', '*', 0x9600, 0x3700, '*', '*'},
    {pad(13), 0x4A, '-', '-', 0x8E00, 0x4A00, '-', '-'},
    {pad(14), 0x4E, '+', '+', 0x9000, 0x4E00, '+', '+'},
    {pad(15), 0x1C, 13, 13, 10, 0xA600, 13, 13},
};

constexpr bool rows_listed_once() {
  for (const RowSource& a : Rows) {
    int32_t seen = 0;
    for (const RowSource& b : Rows) seen += a.row == b.row;
    if (seen != 1 || a.row < 0 || a.row >= KEY_ROWS || a.make_code == 0) return false;
  }
  return true;
}
static_assert(rows_listed_once(), "every listed row is a valid index with a make code, once");
static_assert(sizeof(Rows) / sizeof(Rows[0]) == 5 + 94 + 22 + 16, "rows with entries");

constexpr std::array<KeyTranslationRow, KEY_ROWS> rows_expand() {
  std::array<KeyTranslationRow, KEY_ROWS> table{};
  for (const RowSource& s : Rows) {
    KeyTranslationRow& r = table[s.row];
    r.make_code = s.make_code;
    r.values[VARIANT_NORMAL] = s.normal;
    r.values[VARIANT_SHIFT] = s.shift;
    r.values[VARIANT_CTRL] = s.ctrl;
    r.values[VARIANT_ALT] = s.alt;
    r.values[VARIANT_NUM_LOCK] = s.num_lock;
    r.values[VARIANT_NUM_LOCK_SHIFT] = s.num_lock_shift;
  }
  return table;
}

}  // namespace

constexpr std::array<KeyTranslationRow, KEY_ROWS> KeyTranslationTable = rows_expand();
