// Keys from a terminal's bytes: characters, control keys, the escape sequences of the keys
// without a character, and what happens to bytes that make no key.
#include "runtime/input/keyboard.h"
#include "runtime/terminal/key_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Keys = std::vector<std::pair<int32_t, int32_t>>;  // code, modifier

void collect(TerminalKey key, void* keys) {
  static_cast<Keys*>(keys)->emplace_back(key.code, key.modifier);
}

// Fed in one piece, then byte by byte (a slow line), then settled: the same keys.
Keys keys_of(const std::string& bytes) {
  Keys whole, split;
  KeyBytes a, b;
  key_bytes_feed(a, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), collect, &whole);
  key_bytes_settle(a, collect, &whole);
  for (char c : bytes) {
    const uint8_t byte = static_cast<uint8_t>(c);
    key_bytes_feed(b, &byte, 1, collect, &split);
  }
  key_bytes_settle(b, collect, &split);
  EXPECT_EQ(whole, split) << "fed whole and byte by byte differ";
  return whole;
}

constexpr int32_t CTRL = KEY_LEFT_CTRL, ALT = KEY_LEFT_ALT, SHIFT = KEY_LEFT_SHIFT;

TEST(KeyBytes, SequencesAndCharactersBecomeKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    Keys keys;
  } cases[] = {
      {"letters", "Ab1 ", {{'A', 0}, {'b', 0}, {'1', 0}, {' ', 0}}},
      {"Enter as CR, as LF, CR LF once", "\r\n\n", {{13, 0}, {13, 0}}},
      {"Backspace as BS and DEL", "\b\x7f", {{8, 0}, {8, 0}}},
      {"Tab, Shift+Tab", "\t\x1b[Z", {{9, 0}, {9, SHIFT}}},
      {"Control+letter", "\x01\x1a", {{'a', CTRL}, {'z', CTRL}}},
      {"Control+C closes", "\x03", {{TERMINAL_KEY_CLOSE, 0}}},
      {"arrows CSI and SS3", "\x1b[A\x1b[B\x1bOC\x1bOD",
       {{KEY_UP, 0}, {KEY_DOWN, 0}, {KEY_RIGHT, 0}, {KEY_LEFT, 0}}},
      {"Home/End xterm and VT220", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {{KEY_HOME, 0}, {KEY_END, 0}, {KEY_HOME, 0}, {KEY_END, 0}, {KEY_HOME, 0}, {KEY_END, 0}}},
      {"Insert Delete PageUp PageDown", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {{KEY_INSERT, 0}, {KEY_DELETE, 0}, {KEY_PAGE_UP, 0}, {KEY_PAGE_DOWN, 0}}},
      {"F1-F4 xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS",
       {{key_function(1), 0}, {key_function(2), 0}, {key_function(3), 0}, {key_function(4), 0}}},
      {"F1, F5-F12 VT220", "\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
       {{key_function(1), 0}, {key_function(5), 0}, {key_function(6), 0}, {key_function(10), 0},
        {KEY_F11, 0}, {KEY_F12, 0}}},
      {"F1 of the Linux console", "\x1b[[A", {{key_function(1), 0}}},
      {"modified arrow", "\x1b[1;5D\x1b[1;2A", {{KEY_LEFT, CTRL}, {KEY_UP, SHIFT}}},
      {"keypad Enter", "\x1bOM", {{13, 0}}},
      {"Alt+letter", "\x1bx\x1b" "A", {{'x', ALT}, {'A', ALT}}},
      {"lone Escape, Escape Escape", "\x1b", {{27, 0}}},
      {"two Escapes", "\x1b\x1b", {{27, 0}, {27, 0}}},
      {"Alt+[ and Alt+O when nothing follows", "\x1b[", {{'[', ALT}}},
      {"UTF-8 letters in the code page", "\xc3\xa9\xc5\x91\xc5\xb0",
       {{130, 0}, {148, 0}, {154, 0}}},  // é, ő as ö, Ű as Ü
      {"UTF-8 without a code page letter", "\xe2\x82\xac" "a", {{'a', 0}}},  // € dropped
      {"unknown sequences dropped whole", "\x1b[99~\x1b[?1h\x1bOz" "a", {{'a', 0}}},
      {"invalid UTF-8 dropped, next byte kept", "\xc3(\xff\xc0\x80" "b", {{'(', 0}, {'b', 0}}},
      {"surrogate and overlong dropped", "\xed\xa0\x80\xe0\x80\xaf" "c", {{'c', 0}}},
      {"cut sequence at the end dropped", "a\x1b[1", {{'a', 0}}},
      {"cut UTF-8 at the end dropped", "a\xc3", {{'a', 0}}},
      {"a control byte inside a sequence", "\x1b[1\r", {{13, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys) << c.name;
}

TEST(KeyBytes, JunkNeverHangsAndNeverTypesWhatWasNotAKey) {
  // Every byte value in every position after an Escape and a CSI: whatever comes out is a
  // known key or a printable character, and nothing is left pending after settling.
  for (int lead = 0; lead < 3; ++lead) {
    for (int byte = 0; byte < 256; ++byte) {
      std::string bytes = lead == 0 ? "" : lead == 1 ? "\x1b" : "\x1b[";
      bytes += char(byte);
      KeyBytes state;
      Keys keys;
      key_bytes_feed(state, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), collect,
                     &keys);
      key_bytes_settle(state, collect, &keys);
      EXPECT_FALSE(key_bytes_pending(state));
      for (auto [code, modifier] : keys) EXPECT_NE(code, 0) << lead << " " << byte;
    }
  }
  // A long run of a sequence's middle bytes is dropped once it cannot be a key.
  std::string junk = "\x1b[" + std::string(1000, '1') + "x";
  EXPECT_EQ(keys_of(junk + "q").back(), (std::pair<int32_t, int32_t>{'q', 0}));
}

}  // namespace

namespace {

// A paste marked by the terminal (bracketed paste): its bytes are text, whatever they are;
// outside the marks the keys work as before.
TEST(KeyBytesPaste, APastesBytesAreTypedCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    Keys keys;
  } cases[] = {
      {"text", "\x1b[200~ab\x1b[201~", {{'a', 0}, {'b', 0}}},
      {"line breaks are Enter, CR LF once, a tab is Tab", "\x1b[200~a\r\nb\nc\td\x1b[201~",
       {{'a', 0}, {13, 0}, {'b', 0}, {13, 0}, {'c', 0}, {9, 0}, {'d', 0}}},
      {"an escape sequence inside is no key", "\x1b[200~\x1b[A\x1bOPx\x1b[201~",
       {{'[', 0}, {'A', 0}, {'O', 0}, {'P', 0}, {'x', 0}}},
      {"Control+C inside does not close", "\x1b[200~a\x03\x01" "b\x1b[201~", {{'a', 0}, {'b', 0}}},
      {"the code page's letters", "\x1b[200~\xC3\xA9\xC5\x91\x1b[201~", {{130, 0}, {148, 0}}},
      {"a start of the end mark that is not one", "\x1b[200~\x1b[20x\x1b[201~",
       {{'[', 0}, {'2', 0}, {'0', 0}, {'x', 0}}},
      {"keys again after the paste", "\x1b[200~a\x1b[201~\x1b[A\x03",
       {{'a', 0}, {KEY_UP, 0}, {TERMINAL_KEY_CLOSE, 0}}},
      {"an end mark without a paste is nothing", "\x1b[201~a", {{'a', 0}}},
      {"an empty paste", "\x1b[200~\x1b[201~x", {{'x', 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys) << c.name;
}

// The end mark split across reads with a pause between: the pause does not end the paste.
TEST(KeyBytesPaste, EndMarkSplitByAPauseStillEndsThePaste) {
  Keys keys;
  KeyBytes state;
  const std::string first = "\x1b[200~ab\x1b[20", second = "1~\x1b[B";
  key_bytes_feed(state, reinterpret_cast<const uint8_t*>(first.data()), first.size(), collect, &keys);
  key_bytes_settle(state, collect, &keys);
  key_bytes_feed(state, reinterpret_cast<const uint8_t*>(second.data()), second.size(), collect, &keys);
  key_bytes_settle(state, collect, &keys);
  EXPECT_EQ(keys, (Keys{{'a', 0}, {'b', 0}, {KEY_DOWN, 0}}));
}

}  // namespace
