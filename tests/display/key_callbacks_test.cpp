// How the platform's key records of the window become run-time key codes, and what a
// reshape of the window leaves for the renderer and the resize functions.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/display/renderer.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

constexpr uint32_t SHIFT = PLATFORM_MODIFIER_SHIFT;
constexpr uint32_t CTRL = PLATFORM_MODIFIER_CONTROL;
constexpr uint32_t ALT = PLATFORM_MODIFIER_ALT;
constexpr uint32_t NUM = PLATFORM_MODIFIER_NUM_LOCK;

PlatformKeyPress character(char32_t c, uint32_t modifiers = 0) {
  return {PLATFORM_KEY_CHARACTER, c, modifiers, true};
}
PlatformKeyPress named(PlatformKey key, uint32_t modifiers = 0) { return {key, 0, modifiers, true}; }

// The platform gives the character without Control; the key code is the key as pressed, and
// the keyboard applies Ctrl from the Ctrl keys it holds.
TEST(WindowKeys, CharactersWithCtrlAndDelete) {
  struct Case {
    PlatformKeyPress press;
    int code;
  } cases[] = {
      {character('a'), 'a'},
      {character('a', CTRL), 'a'},                  // Ctrl+A
      {character('A', CTRL | SHIFT), 'A'},          // Ctrl+Shift+A
      {character('z', CTRL), 'z'},
      {named(PLATFORM_KEY_ENTER, CTRL), 13},        // Ctrl+Enter
      {named(PLATFORM_KEY_ENTER), 13},
      {named(PLATFORM_KEY_DELETE), 0x5300},
      {named(PLATFORM_KEY_DELETE, CTRL), 0x5300},
      {character(3), 3},                            // a control character stays
      {character(0x7F), 0x5300},                    // a Delete that types its character
  };
  for (const Case& k : cases)
    EXPECT_EQ(window_key_code(k.press), k.code)
        << "U+" << std::hex << uint32_t(k.press.character) << " key " << std::dec << k.press.key
        << " mods " << k.press.modifiers;
}

// The run-time's characters are the screen's: Unicode through the code page, with the
// nearest letter for one the screen lacks.
TEST(WindowKeys, LatinOneBytesBecomeTheScreensCodes) {
  struct Case {
    PlatformKeyPress press;
    int code;
  } cases[] = {
      {character(0xE9), 130},         // é
      {character(0xE1, ALT), 160},    // Alt+á
      {character(0xD6, CTRL), 153},   // Ctrl+Ö
      {character(0xC1), 'A'},         // Á, which the screen lacks
      {character(0xA0), 255},         // no-break space
      {character(0xA9), -1},          // ©: nothing the screen could show
      {character(0xD7, ALT), -1},     // ×
      {character(0x85), -1},          // a C1 control
  };
  for (const Case& k : cases)
    EXPECT_EQ(window_key_code(k.press), k.code) << "U+" << std::hex << uint32_t(k.press.character);
}

TEST(WindowKeys, TypedCharactersBecomeTheScreensCodes) {
  struct Case {
    char32_t c;
    int code;
  } cases[] = {
      {U'a', 'a'}, {U'é', 130}, {U'ő', 148}, {U'Ű', 154}, {U'Ł', 'L'}, {U'\r', 13},
      {U'\b', 8}, {0x7F, 0x5300},  // Delete
      {U'€', -1}, {U'中', -1}, {0x1F600, -1},
  };
  for (const Case& k : cases)
    EXPECT_EQ(character_key_code(k.c), k.code) << "U+" << std::hex << uint32_t(k.c);
}

TEST(WindowKeys, NamedKeys) {
  struct Case {
    PlatformKeyPress press;
    int code;
  } cases[] = {
      {named(PLATFORM_KEY_F1), 0x3B00}, {named(PLATFORM_KEY_F2), 0x3C00},
      {named(PLATFORM_KEY_F3), 0x3D00}, {named(PLATFORM_KEY_F4), 0x3E00},
      {named(PLATFORM_KEY_F5), 0x3F00}, {named(PLATFORM_KEY_F6), 0x4000},
      {named(PLATFORM_KEY_F7), 0x4100}, {named(PLATFORM_KEY_F8), 0x4200},
      {named(PLATFORM_KEY_F9), 0x4300}, {named(PLATFORM_KEY_F10), 0x4400},
      {named(PLATFORM_KEY_F11), 0x8500}, {named(PLATFORM_KEY_F12), 0x8600},
      {named(PLATFORM_KEY_F1, SHIFT | ALT), 0x3B00},  // the keyboard applies modifiers
      {named(PLATFORM_KEY_LEFT), 0x4B00}, {named(PLATFORM_KEY_UP), 0x4800},
      {named(PLATFORM_KEY_RIGHT), 0x4D00}, {named(PLATFORM_KEY_DOWN), 0x5000},
      {named(PLATFORM_KEY_PAGE_UP), 0x4900}, {named(PLATFORM_KEY_PAGE_DOWN), 0x5100},
      {named(PLATFORM_KEY_HOME), 0x4700}, {named(PLATFORM_KEY_END), 0x4F00},
      {named(PLATFORM_KEY_INSERT), 0x5200}, {named(PLATFORM_KEY_DELETE), 0x5300},
      {named(PLATFORM_KEY_TAB), 9}, {named(PLATFORM_KEY_TAB, SHIFT), 9},
      {named(PLATFORM_KEY_ESCAPE), 27}, {named(PLATFORM_KEY_BACKSPACE), 8},
      {named(PLATFORM_KEY_PAUSE), 100019}, {named(PLATFORM_KEY_BREAK, CTRL), 100318},
      {named(PLATFORM_KEY_LEFT_SHIFT), 100304}, {named(PLATFORM_KEY_RIGHT_SHIFT), 100303},
      {named(PLATFORM_KEY_LEFT_CONTROL), 100306}, {named(PLATFORM_KEY_RIGHT_CONTROL), 100305},
      {named(PLATFORM_KEY_LEFT_ALT), 100308}, {named(PLATFORM_KEY_RIGHT_ALT), 100307},
      {named(PLATFORM_KEY_PRINT_SCREEN), -1},  // acts on the window, not the program
      {named(PLATFORM_KEY_NONE), -1}, {named(PLATFORM_KEY_COUNT), -1},
  };
  for (const Case& k : cases) EXPECT_EQ(window_key_code(k.press), k.code) << "key " << k.press.key;
}

// Num Lock decides what the keypad's digits and point are; the other keypad keys are
// always their own.
TEST(WindowKeys, KeypadFollowsNumLock) {
  struct Case {
    PlatformKey key;
    int with_num_lock, without;
  } cases[] = {
      {PLATFORM_KEY_PAD_0, 100256, 200000}, {PLATFORM_KEY_PAD_1, 100257, 200001},
      {PLATFORM_KEY_PAD_5, 100261, 200005}, {PLATFORM_KEY_PAD_9, 100265, 200009},
      {PLATFORM_KEY_PAD_POINT, 100266, 200010}, {PLATFORM_KEY_PAD_SLASH, 100267, 100267},
      {PLATFORM_KEY_PAD_STAR, 100268, 100268}, {PLATFORM_KEY_PAD_MINUS, 100269, 100269},
      {PLATFORM_KEY_PAD_PLUS, 100270, 100270}, {PLATFORM_KEY_PAD_ENTER, 100271, 100271},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(window_key_code(named(k.key, NUM)), k.with_num_lock) << "key " << k.key;
    EXPECT_EQ(window_key_code(named(k.key, NUM | SHIFT)), k.with_num_lock) << "key " << k.key;
    EXPECT_EQ(window_key_code(named(k.key)), k.without) << "key " << k.key;
  }
}

TEST(WindowReshape, RecordsTheSizeForTheRendererAndTheResizeFunctions) {
  struct Case {
    int width, height;
    int32_t previous_width, previous_height;
  } cases[] = {
      {800, 600, 640, 400},
      {320, 200, 800, 600},
      {320, 200, 320, 200},  // the same size again is still news
  };
  WindowWidth = 640;
  WindowHeight = 400;
  for (const Case& c : cases) {
    store_relaxed(ResizeEventPending, 0);
    ReshapePending = 1;
    RedrawRequest = 0;
    on_reshape(c.width, c.height);
    EXPECT_EQ(load_acquire(ResizeEventPending), -1) << c.width;
    EXPECT_EQ(load_relaxed(ResizeEventWidth), c.width);
    EXPECT_EQ(load_relaxed(ResizeEventHeight), c.height);
    EXPECT_EQ(WindowWidth, c.width);
    EXPECT_EQ(WindowHeight, c.height);
    EXPECT_EQ(PreviousWindowWidth, c.previous_width) << c.width;
    EXPECT_EQ(PreviousWindowHeight, c.previous_height) << c.width;
    EXPECT_EQ(ReshapePending, 0);
    EXPECT_EQ(RedrawRequest, 1);
  }
  WindowWidth = PreviousWindowWidth = 640;
  WindowHeight = PreviousWindowHeight = 400;
  ReshapePending = 1;
  RedrawRequest = 0;
  store_relaxed(ResizeEventPending, 0);
}
