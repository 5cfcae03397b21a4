// The keys of the window as the platform reports them: which key it is (a name of our own,
// never a number of the window system or the window library), the character it types with
// Control not applied, and the modifiers and locks in force. One record per press, repeat
// or release; the run-time turns it into its own key code once.
#pragma once

#include <cstdint>

enum PlatformKey : int32_t {
  PLATFORM_KEY_NONE = 0,
  PLATFORM_KEY_CHARACTER,  // any key that types a character: letters, digits, punctuation
  PLATFORM_KEY_F1,         // F1 to F12 in order
  PLATFORM_KEY_F2,
  PLATFORM_KEY_F3,
  PLATFORM_KEY_F4,
  PLATFORM_KEY_F5,
  PLATFORM_KEY_F6,
  PLATFORM_KEY_F7,
  PLATFORM_KEY_F8,
  PLATFORM_KEY_F9,
  PLATFORM_KEY_F10,
  PLATFORM_KEY_F11,
  PLATFORM_KEY_F12,
  PLATFORM_KEY_LEFT,
  PLATFORM_KEY_UP,
  PLATFORM_KEY_RIGHT,
  PLATFORM_KEY_DOWN,
  PLATFORM_KEY_HOME,
  PLATFORM_KEY_END,
  PLATFORM_KEY_PAGE_UP,
  PLATFORM_KEY_PAGE_DOWN,
  PLATFORM_KEY_INSERT,
  PLATFORM_KEY_DELETE,
  // The keypad's own keys, whatever Num Lock makes of them (the modifiers say).
  PLATFORM_KEY_PAD_0,  // 0 to 9 in order
  PLATFORM_KEY_PAD_1,
  PLATFORM_KEY_PAD_2,
  PLATFORM_KEY_PAD_3,
  PLATFORM_KEY_PAD_4,
  PLATFORM_KEY_PAD_5,
  PLATFORM_KEY_PAD_6,
  PLATFORM_KEY_PAD_7,
  PLATFORM_KEY_PAD_8,
  PLATFORM_KEY_PAD_9,
  PLATFORM_KEY_PAD_POINT,
  PLATFORM_KEY_PAD_SLASH,
  PLATFORM_KEY_PAD_STAR,
  PLATFORM_KEY_PAD_MINUS,
  PLATFORM_KEY_PAD_PLUS,
  PLATFORM_KEY_PAD_ENTER,
  PLATFORM_KEY_TAB,
  PLATFORM_KEY_ENTER,
  PLATFORM_KEY_ESCAPE,
  PLATFORM_KEY_BACKSPACE,
  PLATFORM_KEY_PAUSE,
  PLATFORM_KEY_BREAK,  // Pause with Control held
  PLATFORM_KEY_PRINT_SCREEN,
  PLATFORM_KEY_LEFT_SHIFT,
  PLATFORM_KEY_RIGHT_SHIFT,
  PLATFORM_KEY_LEFT_CONTROL,
  PLATFORM_KEY_RIGHT_CONTROL,
  PLATFORM_KEY_LEFT_ALT,
  PLATFORM_KEY_RIGHT_ALT,
  PLATFORM_KEY_COUNT
};

// The modifiers held and the locks on at the moment of the key, one bit each.
constexpr uint32_t PLATFORM_MODIFIER_SHIFT = 1u << 0;
constexpr uint32_t PLATFORM_MODIFIER_CONTROL = 1u << 1;
constexpr uint32_t PLATFORM_MODIFIER_ALT = 1u << 2;
constexpr uint32_t PLATFORM_MODIFIER_NUM_LOCK = 1u << 3;
constexpr uint32_t PLATFORM_MODIFIER_CAPS_LOCK = 1u << 4;

struct PlatformKeyPress {
  PlatformKey key;
  char32_t character;  // PLATFORM_KEY_CHARACTER: what the key types, Shift and the locks
                       // applied, Control not; 0 otherwise
  uint32_t modifiers;  // PLATFORM_MODIFIER_* bits
  bool down;           // a press or a repeat; false: the release
};
