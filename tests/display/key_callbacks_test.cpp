// How the window's key callbacks turn the window library's keys into run-time key codes.
#include "runtime/display/display_internal.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

TEST(WindowKeys, CharactersWithCtrlAndDelete) {
  struct Case {
    int c, modifiers, code;
  } cases[] = {
      {'a', 0, 'a'},
      {1, GLUT_ACTIVE_CTRL, 'a'},                       // Ctrl+A
      {1, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT, 'A'},   // Ctrl+Shift+A
      {26, GLUT_ACTIVE_CTRL, 'z'},
      {10, GLUT_ACTIVE_CTRL, 13},                       // Ctrl+Enter
      {13, 0, 13},
      {127, 0, 0x5300},                                 // Delete
      {127, GLUT_ACTIVE_CTRL, 0x5300},
      {3, 0, 3},                                        // a control code without Ctrl stays
  };
  for (const Case& k : cases)
    EXPECT_EQ(char_key_code(k.c, k.modifiers), k.code) << "char " << k.c << " mods " << k.modifiers;
}

// The window library hands over Latin-1 bytes; the run-time's characters are the screen's.
TEST(WindowKeys, LatinOneBytesBecomeTheScreensCodes) {
  struct Case {
    int c, modifiers, code;
  } cases[] = {
      {0xE9, 0, 130},                  // é
      {0xE1, GLUT_ACTIVE_ALT, 160},    // Alt+á
      {0xD6, GLUT_ACTIVE_CTRL, 153},   // Ctrl+Ö
      {0xC1, 0, 'A'},                  // Á, which the screen lacks
      {0xA0, 0, 255},                  // no-break space
      {0xA9, 0, -1},                   // ©: nothing the screen could show
      {0xD7, GLUT_ACTIVE_ALT, -1},     // ×
      {0x85, 0, -1},                   // a C1 control
  };
  for (const Case& k : cases)
    EXPECT_EQ(char_key_code(k.c, k.modifiers), k.code) << "char " << k.c << " mods " << k.modifiers;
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
    EXPECT_EQ(typed_key_code(k.c), k.code) << "U+" << std::hex << uint32_t(k.c);
}

TEST(WindowKeys, SpecialKeys) {
  struct Case {
    int special;
    int code;
  } cases[] = {
      {GLUT_KEY_F1, 0x3B00}, {GLUT_KEY_F10, 0x4400}, {GLUT_KEY_F11, 0x8500}, {GLUT_KEY_F12, 0x8600},
      {GLUT_KEY_LEFT, 0x4B00}, {GLUT_KEY_UP, 0x4800}, {GLUT_KEY_INSERT, 0x5200},
      {112, 100304}, {113, 100303}, {114, 100306}, {115, 100305}, {116, 100308}, {117, 100307},
      {109, 0}, {-1, 0}, {9999, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(special_key_code(k.special), k.code) << "special " << k.special;
}
