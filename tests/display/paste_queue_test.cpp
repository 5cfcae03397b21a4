// A paste typed into the window: its text as the keys it types, and its keys going into
// the BIOS buffer only as the program makes room, so that nothing is lost.
#include "runtime/display/display_internal.h"
#include "tests/input/keyboard_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace keyboard_testing;

TEST(PasteKeys, TextBecomesTheKeysItTypes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int32_t> codes;
  } cases[] = {
      {"letters", "ab C", {'a', 'b', ' ', 'C'}},
      {"a new line is Enter", "a\nb", {'a', 13, 'b'}},
      {"CR LF is one Enter", "a\r\nb\r\n", {'a', 13, 'b', 13}},
      {"a lone CR is Enter", "a\rb", {'a', 13, 'b'}},
      {"two new lines are two Enters", "\n\n", {13, 13}},
      {"a tab is Tab", "a\tb", {'a', 9, 'b'}},
      {"other control characters are left out", "a\x1b\x01\x7f" "b", {'a', 'b'}},
      {"the code page's letters", "é ö", {130, ' ', 148}},
      {"the nearest letter the code page has", "őŰ", {148, 154}},
      {"what it cannot show is left out", "a€中b", {'a', 'b'}},
      {"a malformed sequence is left out", "a\xC3" "b\xE2\x82", {'a', 'b'}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(paste_key_codes(c.text.data(), c.text.size()), c.codes) << c.name;
}

// The program takes a few keys at a time; every pasted key arrives once and in order.
TEST(PasteQueue, TypesAsTheProgramTakesKeysAndLosesNothing) {
  keyboard_fresh();
  std::string text;
  for (int i = 0; i < 2000; ++i) text += char('a' + i % 26);
  text += "\nEND\n";
  paste_queue_add(text.data(), text.size());
  std::string typed;
  for (int round = 0; round < 10000; ++round) {
    const bool more = paste_queue_drain();
    EXPECT_LE(key_queue_count(), 15);
    // The program takes up to three keys each time round.
    KeyPair p;
    for (int k = 0; k < 3 && key_queue_take(&p); ++k) typed += p.character == 13 ? '\n' : char(p.character);
    if (!more && key_queue_count() == 0) break;
  }
  EXPECT_EQ(typed, text);
}

// A held Ctrl would turn the pasted letters into control keys: the paste waits for it.
TEST(PasteQueue, WaitsWhileCtrlIsHeld) {
  keyboard_fresh();
  key_down(KEY_LEFT_CTRL);
  const std::string text = "ab";
  paste_queue_add(text.data(), text.size());
  EXPECT_TRUE(paste_queue_drain());
  EXPECT_TRUE(pairs_take().empty());
  key_up(KEY_LEFT_CTRL);
  EXPECT_FALSE(paste_queue_drain());
  EXPECT_EQ(pairs_take(), (std::vector<Pair>{{'a', 0x1E}, {'b', 0x30}}));
}

}  // namespace
