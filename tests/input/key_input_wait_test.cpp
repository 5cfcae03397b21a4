// labels: threads
// INPUT$ from the keyboard waiting for keys that a window thread types while it waits, and
// soft keys and traps changed by the program thread while that thread presses their key.
#include "runtime/input/key_traps.h"
#include "runtime/strings/strings.h"
#include "tests/input/keyboard_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace keyboard_testing;

namespace {

class KeyInputWait : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { string_startup(0, nullptr); }
};

TEST_F(KeyInputWait, WaitsForKeysTypedLater) {
  keyboard_fresh();
  const uint32_t mark = string_temporary_mark();
  std::thread typist([] {
    for (int32_t code : {int32_t('o'), KEY_DOWN, int32_t('k')}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      key_down(code);
      key_up(code);
    }
  });
  BasicString* s = key_input_chars(4);
  typist.join();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s->chars), size_t(s->length)), std::string("o\0Pk", 4));
  EXPECT_EQ(load_acquire(ProgramAwaitsKey), 0);
  string_release_temporaries(mark, 0);
}

TEST_F(KeyInputWait, ASoftKeyTextChangedWhileTypedIsNeverTorn) {
  keyboard_fresh();
  KeyTrapTable[1].key_code = KEY_F1;
  const uint32_t mark = string_temporary_mark();
  BasicString* texts[2] = {string_new(4, 0), string_new(4, 0)};
  for (int32_t i = 0; i < 4; ++i) {
    texts[0]->chars[i] = 'a';
    texts[1]->chars[i] = 'b';
  }
  key_define(1, texts[0]);
  // Few enough presses that the key-event ring (8192) keeps every event they make.
  constexpr int32_t PRESSES = 400;
  std::thread typist([] {
    for (int32_t i = 0; i < PRESSES; ++i) {
      key_down(KEY_F1);
      key_up(KEY_F1);
    }
  });
  // The program thread meanwhile changes the text, and switches a trap on the key, which
  // takes the press before its text.
  for (int32_t i = 0; i < 600; ++i) {
    key_define(1, texts[i % 2]);
    key_trap_handler_set(1, i % 2);
    key_trap_switch(1, uint8_t(i % 3));
  }
  typist.join();
  // Each text typed is four presses of one letter: a run of one letter that is not a
  // multiple of four is a text read while it changed.
  int32_t run = 0, letter = 0;
  for (int32_t e : events_take()) {
    if (e <= 0 || e == KEY_F1) continue;
    if (e != letter) {
      EXPECT_EQ(run % 4, 0) << char(letter);
      letter = e;
      run = 0;
    }
    ++run;
  }
  EXPECT_EQ(run % 4, 0);
  string_release(texts[0]);
  string_release(texts[1]);
  string_release_temporaries(mark, 0);
  keyboard_fresh();
}

}  // namespace
