// The key translation table and the code space: the regularities every row must keep (a
// typo in one row breaks one of them), and that the held-key list can hold every code.
#include "tests/input/keyboard_testing.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

const KeyTranslationRow& row(int32_t index) { return KeyTranslationTable[index]; }

TEST(KeyTranslationTable, RowsWithEntriesAreExactlyTheKeysOfTheKeyboard) {
  // Rows fall into three index ranges: character rows below KEY_ROW_EXTENDED, extended rows up to
  // KEY_ROW_KEYPAD, and keypad rows from there to KEY_ROWS.
  int32_t characters = 0, extended = 0, keypad = 0;
  for (int32_t i = 0; i < KEY_ROWS; ++i) {
    // A zero make code marks a row with no key, and such a row must also have every value zero, so
    // a stray value in an unused row fails here.
    if (row(i).make_code == 0) {
      for (uint16_t v : row(i).values) EXPECT_EQ(v, 0) << "row " << i << " has values but no key";
      continue;
    }
    // Every keyed row must give a value when pressed alone, and its variants 5 and 6 must stay
    // zero.
    EXPECT_NE(row(i).values[VARIANT_NORMAL], 0) << "row " << i;
    EXPECT_EQ(row(i).values[5] | row(i).values[6], 0) << "row " << i;
    (i < KEY_ROW_EXTENDED ? characters : i < KEY_ROW_KEYPAD ? extended : keypad) += 1;
  }
  EXPECT_EQ(characters, 5 + 94);  // Backspace, Tab, Enter, Esc, space and 33..126
  EXPECT_EQ(extended, 22);
  EXPECT_EQ(keypad, 16);
  // The count alone could hide a missing printable row balanced by an extra one elsewhere, so each
  // of 33..126 is also checked by itself.
  for (int32_t c = 33; c <= 126; ++c) EXPECT_NE(row(c).make_code, 0) << c;
}

TEST(KeyTranslationTable, PrintableCharactersTypeThemselvesAndPairWithTheirShiftedCharacter) {
  // The two strings line up by position: each shifted character sits at the index of the character
  // on the same key, so a reordering fails the make-code check.
  const char* unshifted = "1234567890-=[];'`\\,./abcdefghijklmnopqrstuvwxyz";
  const char* shifted = "!@#$%^&*()_+{}:\"~|<>?ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int32_t i = 0; unshifted[i]; ++i) {
    const KeyTranslationRow& a = row(static_cast<uint8_t>(unshifted[i]));
    const KeyTranslationRow& b = row(static_cast<uint8_t>(shifted[i]));
    EXPECT_EQ(a.make_code, b.make_code) << unshifted[i];
    EXPECT_EQ(a.values[VARIANT_CTRL], b.values[VARIANT_CTRL]) << unshifted[i];
    EXPECT_EQ(a.values[VARIANT_ALT], b.values[VARIANT_ALT]) << unshifted[i];
    EXPECT_NE(a.values[VARIANT_ALT], 0) << unshifted[i];
    for (const char* c : {&unshifted[i], &shifted[i]}) {
      EXPECT_EQ(row(static_cast<uint8_t>(*c)).values[VARIANT_NORMAL], *c) << *c;
      EXPECT_EQ(row(static_cast<uint8_t>(*c)).values[VARIANT_SHIFT], *c) << *c;
    }
  }
  for (int32_t c = 'A'; c <= 'Z'; ++c) {
    // Ctrl on a letter gives 1 for A through 26 for Z, and Alt puts the make code in the high
    // byte, so a make code of 0x1E gives 0x1E00.
    EXPECT_EQ(row(c).values[VARIANT_CTRL], c - 'A' + 1) << char(c);
    EXPECT_EQ(row(c).values[VARIANT_ALT], row(c).make_code * 256) << char(c);
  }
  // The digits 1 to 9 use consecutive make codes starting at 2, so '1' gives 2 and '9' gives 10.
  for (int32_t c = '1'; c <= '9'; ++c) EXPECT_EQ(row(c).make_code, c - '1' + 2) << char(c);
}

TEST(KeyTranslationTable, FunctionKeyColumnsCountUp) {
  for (int32_t k = 0; k < 10; ++k) {
    // An extended row's index is KEY_ROW_EXTENDED plus its make code, so F1 at 0x3B is 0x3B rows
    // in. Each variant steps by 0x100 per key, so F3 alone gives 0x3D00.
    const KeyTranslationRow& r = row(KEY_ROW_EXTENDED + 0x3B + k);
    EXPECT_EQ(r.make_code, 0x3B + k) << "F" << k + 1;
    EXPECT_EQ(r.values[VARIANT_NORMAL], 0x3B00 + k * 0x100) << "F" << k + 1;
    EXPECT_EQ(r.values[VARIANT_SHIFT], 0x5400 + k * 0x100) << "F" << k + 1;
    EXPECT_EQ(r.values[VARIANT_CTRL], 0x5E00 + k * 0x100) << "F" << k + 1;
    EXPECT_EQ(r.values[VARIANT_ALT], 0x6800 + k * 0x100) << "F" << k + 1;
  }
  // Every other extended row: normal and Shift are the code itself, made by its own scan code.
  for (int32_t nn : {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53}) {
    const KeyTranslationRow& r = row(KEY_ROW_EXTENDED + nn);
    EXPECT_EQ(r.make_code, nn) << nn;
    EXPECT_EQ(r.values[VARIANT_NORMAL], nn * 256) << nn;
    EXPECT_EQ(r.values[VARIANT_SHIFT], nn * 256) << nn;
  }
}

TEST(KeyTranslationTable, KeypadDigitsMirrorTheirExtendedKeys) {
  for (int32_t k = 0; k <= 10; ++k) {
    const KeyTranslationRow& r = row(KEY_ROW_KEYPAD + k);
    int32_t extended = key_event_of(KEY_PAD_OFF_INSERT + k).code;
    int32_t character = key_event_of(KEY_PAD_0 + k).code;
    // The keypad row's make code must be the high byte of the extended key's code.
    EXPECT_EQ(r.make_code, extended >> 8) << k;
    EXPECT_EQ(r.values[VARIANT_NORMAL], extended) << k;
    EXPECT_EQ(r.values[VARIANT_SHIFT], character) << k;
    EXPECT_EQ(r.values[VARIANT_NUM_LOCK], character) << k;
    EXPECT_EQ(r.values[VARIANT_NUM_LOCK_SHIFT], extended) << k;
    EXPECT_EQ(r.values[VARIANT_ALT], 0) << k;
    // Ctrl gives what Ctrl gives on the extended key, except the centre key, which has none.
    if (k != 5) {
      EXPECT_EQ(r.values[VARIANT_CTRL], row(KEY_ROW_EXTENDED + (extended >> 8)).values[VARIANT_CTRL])
          << k;
    }
  }
}

TEST(KeyCodeSpace, HeldListHoldsEveryCodeAndBothStates) {
  int32_t known = 0;
  // The held-key list must hold every known code from 1 up, with two places to spare.
  for (int32_t code = 1; code <= KEY_ZERO + 1; ++code) known += key_code_known(code);
  EXPECT_LE(known + 2, HELD_KEY_CAPACITY);
  // The first code past KEY_ZERO must be unknown, so the loop above covers the whole known range.
  EXPECT_FALSE(key_code_known(KEY_ZERO + 1));
}

}  // namespace
