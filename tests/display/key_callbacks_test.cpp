// How the window's key callbacks turn the window library's keys into run-time key codes, and
// what a reshape of the window leaves for the renderer and the resize functions.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/display/renderer.h"
#include "runtime/util/shared_word.h"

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
      {GLUT_KEY_F1, 0x3B00}, {GLUT_KEY_F2, 0x3C00}, {GLUT_KEY_F3, 0x3D00}, {GLUT_KEY_F4, 0x3E00},
      {GLUT_KEY_F5, 0x3F00}, {GLUT_KEY_F6, 0x4000}, {GLUT_KEY_F7, 0x4100}, {GLUT_KEY_F8, 0x4200},
      {GLUT_KEY_F9, 0x4300}, {GLUT_KEY_F10, 0x4400}, {GLUT_KEY_F11, 0x8500}, {GLUT_KEY_F12, 0x8600},
      {GLUT_KEY_LEFT, 0x4B00}, {GLUT_KEY_UP, 0x4800}, {GLUT_KEY_RIGHT, 0x4D00}, {GLUT_KEY_DOWN, 0x5000},
      {GLUT_KEY_PAGE_UP, 0x4900}, {GLUT_KEY_PAGE_DOWN, 0x5100}, {GLUT_KEY_HOME, 0x4700},
      {GLUT_KEY_END, 0x4F00}, {GLUT_KEY_INSERT, 0x5200},
      {112, 100304}, {113, 100303}, {114, 100306}, {115, 100305}, {116, 100308}, {117, 100307},
      {109, 0}, {-1, 0}, {9999, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(special_key_code(k.special), k.code) << "special " << k.special;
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
