// Keyboard lock and modifier state of the desktop: the Caps/Num/Scroll Lock toggles and the
// left/right Shift, Ctrl and Alt keys held down, read through Xkb; and the lock toggles as
// the server's indicator events report them, for a thread that follows them all the time.
//
// THREADING: each asking thread opens an X connection of its own on first use and keeps it
// (closed when the thread ends), so no connection is ever shared between threads and no
// Xlib locking is needed. Nothing here is shared between threads.
#include "runtime/platform/platform.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>

namespace {

// The physical keys whose held state the run-time wants, by their Xkb key names (which do
// not change with the layout: a Hungarian AltGr is still the key named RALT), with the
// keysym to fall back on when the server's key names are unknown.
struct HeldKey {
  const char* name;  // four characters at most
  KeySym fallback;
};
enum HeldKeyIndex { LEFT_SHIFT, RIGHT_SHIFT, LEFT_CTRL, RIGHT_CTRL, LEFT_ALT, RIGHT_ALT, SCROLL_LOCK, HELD_KEY_COUNT };
constexpr HeldKey HELD_KEYS[HELD_KEY_COUNT] = {
    {"LFSH", XK_Shift_L},   {"RTSH", XK_Shift_R}, {"LCTL", XK_Control_L}, {"RCTL", XK_Control_R},
    {"LALT", XK_Alt_L},     {"RALT", XK_Alt_R},   {"SCLK", XK_Scroll_Lock},
};

// The indicators of the three lock keys, by their Xkb names.
enum LockIndex { CAPS_LOCK, NUM_LOCK, SCROLL_LOCK_TOGGLE, LOCK_COUNT };
constexpr const char* LOCK_INDICATORS[LOCK_COUNT] = {"Caps Lock", "Num Lock", "Scroll Lock"};

struct KeyConnection {
  Display* display = nullptr;
  KeyCode held[HELD_KEY_COUNT] = {};          // 0 = the key does not exist
  unsigned indicator_mask[LOCK_COUNT] = {};   // 0 = the indicator does not exist
  int xkb_event_base = -1;                    // -1 = no Xkb on the server
  bool indicators_followed = false;           // indicator events asked for
  unsigned indicators = 0;                    // the state the last event reported

  ~KeyConnection() {
    if (display) XCloseDisplay(display);
  }
};

// One per thread, opened on the first question that thread asks.
thread_local KeyConnection Own;

KeyCode key_code_by_name(XkbDescPtr keyboard, const char* name) {
  if (keyboard == nullptr || keyboard->names == nullptr || keyboard->names->keys == nullptr)
    return 0;
  for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
    if (std::strncmp(keyboard->names->keys[code].name, name, XkbKeyNameLength) == 0)
      return KeyCode(code);
  }
  return 0;
}

void key_connection_describe(KeyConnection* c) {
  int opcode = 0, error_base = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(c->display, &opcode, &c->xkb_event_base, &error_base, &major, &minor))
    c->xkb_event_base = -1;
  XkbDescPtr keyboard = XkbGetMap(c->display, 0, XkbUseCoreKbd);
  if (keyboard && XkbGetNames(c->display, XkbKeyNamesMask, keyboard) != Success) {
    XkbFreeKeyboard(keyboard, 0, True);
    keyboard = nullptr;
  }
  for (int k = 0; k < HELD_KEY_COUNT; ++k) {
    c->held[k] = key_code_by_name(keyboard, HELD_KEYS[k].name);
    if (c->held[k] == 0) c->held[k] = XKeysymToKeycode(c->display, HELD_KEYS[k].fallback);
  }
  if (keyboard) XkbFreeKeyboard(keyboard, 0, True);

  for (int i = 0; i < LOCK_COUNT; ++i) {
    Atom name = XInternAtom(c->display, LOCK_INDICATORS[i], True);
    int index = -1;
    if (name != None && XkbGetNamedIndicator(c->display, name, &index, nullptr, nullptr, nullptr) &&
        index >= 0 && index < XkbNumIndicators)
      c->indicator_mask[i] = 1u << index;
  }
}

// This thread's connection, or null without a display.
Display* key_connection() {
  if (Own.display) return Own.display;
  if (!platform_display_available()) return nullptr;
  Own.display = XOpenDisplay(nullptr);
  if (Own.display) key_connection_describe(&Own);
  return Own.display;
}

bool key_held(const char keys[32], KeyCode code) {
  return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}

}  // namespace

PlatformKeyState platform_key_state() {
  PlatformKeyState state{};
  Display* display = key_connection();
  if (display == nullptr) return state;

  unsigned indicators = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) == Success) {
    state.caps_lock_on = (indicators & Own.indicator_mask[CAPS_LOCK]) != 0;
    state.num_lock_on = (indicators & Own.indicator_mask[NUM_LOCK]) != 0;
    state.scroll_lock_on = (indicators & Own.indicator_mask[SCROLL_LOCK_TOGGLE]) != 0;
  }

  char keys[32] = {};
  XQueryKeymap(display, keys);
  state.left_shift = key_held(keys, Own.held[LEFT_SHIFT]);
  state.right_shift = key_held(keys, Own.held[RIGHT_SHIFT]);
  state.left_ctrl = key_held(keys, Own.held[LEFT_CTRL]);
  state.right_ctrl = key_held(keys, Own.held[RIGHT_CTRL]);
  state.left_alt = key_held(keys, Own.held[LEFT_ALT]);
  state.right_alt = key_held(keys, Own.held[RIGHT_ALT]);
  state.scroll_lock_down = key_held(keys, Own.held[SCROLL_LOCK]);
  return state;
}

PlatformLockKeys platform_lock_keys() {
  PlatformLockKeys keys{};
  Display* display = key_connection();
  if (display == nullptr || Own.xkb_event_base < 0) return keys;
  if (!Own.indicators_followed) {
    Own.indicators_followed = true;
    // Asked for before the state is read: a change in between arrives as an event after it.
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                          XkbAllIndicatorsMask);
    XkbGetIndicatorState(display, XkbUseCoreKbd, &Own.indicators);
  }
  // Only what has already arrived: XPending reads the connection without waiting.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != Own.xkb_event_base) continue;
    const XkbEvent* xkb = reinterpret_cast<const XkbEvent*>(&event);
    if (xkb->any.xkb_type == XkbIndicatorStateNotify) Own.indicators = xkb->indicators.state;
  }
  keys.caps_lock_on = (Own.indicators & Own.indicator_mask[CAPS_LOCK]) != 0;
  keys.num_lock_on = (Own.indicators & Own.indicator_mask[NUM_LOCK]) != 0;
  keys.scroll_lock_on = (Own.indicators & Own.indicator_mask[SCROLL_LOCK_TOGGLE]) != 0;
  return keys;
}
