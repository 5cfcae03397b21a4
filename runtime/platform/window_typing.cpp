// The keys of the window. Presses go through the X input method (dead keys, Compose) when
// there is one, else through the key map; a release repeats what its key's last press meant,
// so that a key that typed ő is let go as ő whatever the modifiers did meanwhile.
#include "runtime/platform/window_typing.h"
#include "runtime/platform/window_events.h"
#include "runtime/util/code_page.h"

#include <X11/Xutil.h>
#include <X11/Xlocale.h>
#include <X11/keysym.h>

#include <clocale>
#include <string>

namespace {

constexpr unsigned int CONTROL_OR_ALT = ControlMask | Mod1Mask;

XIM InputMethod = nullptr;
XIC InputContext = nullptr;
// The modifier bit that Num Lock sets in a key event's state (0: no Num Lock key).
unsigned int NumLockMask = 0;
// What the last press of each key code meant, until its release.
PlatformKeyPress Pressed[256] = {};

// The keys named by what they do rather than the character they type, by the symbol of
// their first level, so that a key is the same key whatever Shift or Num Lock make of it.
struct NamedKeysym {
  KeySym keysym;
  PlatformKey key;
};
constexpr NamedKeysym NAMED_KEYSYMS[] = {
    {XK_F1, PLATFORM_KEY_F1},           {XK_F2, PLATFORM_KEY_F2},
    {XK_F3, PLATFORM_KEY_F3},           {XK_F4, PLATFORM_KEY_F4},
    {XK_F5, PLATFORM_KEY_F5},           {XK_F6, PLATFORM_KEY_F6},
    {XK_F7, PLATFORM_KEY_F7},           {XK_F8, PLATFORM_KEY_F8},
    {XK_F9, PLATFORM_KEY_F9},           {XK_F10, PLATFORM_KEY_F10},
    {XK_F11, PLATFORM_KEY_F11},         {XK_F12, PLATFORM_KEY_F12},
    {XK_Left, PLATFORM_KEY_LEFT},       {XK_Up, PLATFORM_KEY_UP},
    {XK_Right, PLATFORM_KEY_RIGHT},     {XK_Down, PLATFORM_KEY_DOWN},
    {XK_Home, PLATFORM_KEY_HOME},       {XK_End, PLATFORM_KEY_END},
    {XK_Prior, PLATFORM_KEY_PAGE_UP},   {XK_Next, PLATFORM_KEY_PAGE_DOWN},
    {XK_Insert, PLATFORM_KEY_INSERT},   {XK_Delete, PLATFORM_KEY_DELETE},
    {XK_KP_Insert, PLATFORM_KEY_PAD_0}, {XK_KP_End, PLATFORM_KEY_PAD_1},
    {XK_KP_Down, PLATFORM_KEY_PAD_2},   {XK_KP_Next, PLATFORM_KEY_PAD_3},
    {XK_KP_Left, PLATFORM_KEY_PAD_4},   {XK_KP_Begin, PLATFORM_KEY_PAD_5},
    {XK_KP_Right, PLATFORM_KEY_PAD_6},  {XK_KP_Home, PLATFORM_KEY_PAD_7},
    {XK_KP_Up, PLATFORM_KEY_PAD_8},     {XK_KP_Prior, PLATFORM_KEY_PAD_9},
    {XK_KP_0, PLATFORM_KEY_PAD_0},      {XK_KP_1, PLATFORM_KEY_PAD_1},
    {XK_KP_2, PLATFORM_KEY_PAD_2},      {XK_KP_3, PLATFORM_KEY_PAD_3},
    {XK_KP_4, PLATFORM_KEY_PAD_4},      {XK_KP_5, PLATFORM_KEY_PAD_5},
    {XK_KP_6, PLATFORM_KEY_PAD_6},      {XK_KP_7, PLATFORM_KEY_PAD_7},
    {XK_KP_8, PLATFORM_KEY_PAD_8},      {XK_KP_9, PLATFORM_KEY_PAD_9},
    {XK_KP_Delete, PLATFORM_KEY_PAD_POINT}, {XK_KP_Decimal, PLATFORM_KEY_PAD_POINT},
    {XK_KP_Divide, PLATFORM_KEY_PAD_SLASH}, {XK_KP_Multiply, PLATFORM_KEY_PAD_STAR},
    {XK_KP_Subtract, PLATFORM_KEY_PAD_MINUS}, {XK_KP_Add, PLATFORM_KEY_PAD_PLUS},
    {XK_KP_Enter, PLATFORM_KEY_PAD_ENTER},
    {XK_Tab, PLATFORM_KEY_TAB},         {XK_ISO_Left_Tab, PLATFORM_KEY_TAB},
    {XK_Return, PLATFORM_KEY_ENTER},    {XK_Escape, PLATFORM_KEY_ESCAPE},
    {XK_BackSpace, PLATFORM_KEY_BACKSPACE},
    {XK_Pause, PLATFORM_KEY_PAUSE},     {XK_Break, PLATFORM_KEY_BREAK},
    {XK_Print, PLATFORM_KEY_PRINT_SCREEN}, {XK_Sys_Req, PLATFORM_KEY_PRINT_SCREEN},
    {XK_Shift_L, PLATFORM_KEY_LEFT_SHIFT},     {XK_Shift_R, PLATFORM_KEY_RIGHT_SHIFT},
    {XK_Control_L, PLATFORM_KEY_LEFT_CONTROL}, {XK_Control_R, PLATFORM_KEY_RIGHT_CONTROL},
    {XK_Alt_L, PLATFORM_KEY_LEFT_ALT},         {XK_Alt_R, PLATFORM_KEY_RIGHT_ALT},
    {XK_Meta_L, PLATFORM_KEY_LEFT_ALT},
    // Not AltGr (ISO_Level3_Shift): it chooses the characters of a key map's third level,
    // which must arrive as the characters, not as Alt with a key.
};

PlatformKey named_key_of(KeySym keysym) {
  for (const NamedKeysym& k : NAMED_KEYSYMS)
    if (k.keysym == keysym) return k.key;
  return PLATFORM_KEY_NONE;
}

uint32_t modifiers_of(unsigned int state) {
  return ((state & ShiftMask) ? PLATFORM_MODIFIER_SHIFT : 0) |
         ((state & ControlMask) ? PLATFORM_MODIFIER_CONTROL : 0) |
         ((state & Mod1Mask) ? PLATFORM_MODIFIER_ALT : 0) |
         ((state & LockMask) ? PLATFORM_MODIFIER_CAPS_LOCK : 0) |
         ((NumLockMask != 0 && (state & NumLockMask)) ? PLATFORM_MODIFIER_NUM_LOCK : 0);
}

// The modifier bit of the Num Lock key, from the server's modifier map.
unsigned int num_lock_mask_find(Display* connection) {
  KeyCode num_lock = XKeysymToKeycode(connection, XK_Num_Lock);
  if (num_lock == 0) return 0;
  XModifierKeymap* map = XGetModifierMapping(connection);
  if (map == nullptr) return 0;
  unsigned int mask = 0;
  for (int modifier = 0; modifier < 8; ++modifier)
    for (int k = 0; k < map->max_keypermod; ++k)
      if (map->modifiermap[modifier * map->max_keypermod + k] == num_lock) mask = 1u << modifier;
  XFreeModifiermap(map);
  return mask;
}

// Unicode of the Latin-2 letters' keysyms (0x1A1 to 0x1FF), 0 for what is not a letter.
constexpr char16_t LATIN2_LETTERS[0x60] = {
    0,      0x0104, 0,      0x0141, 0,      0x013D, 0x015A, 0,       // 0x1A0
    0,      0x0160, 0x015E, 0x0164, 0x0179, 0,      0x017D, 0x017B,
    0,      0x0105, 0,      0x0142, 0,      0x013E, 0x015B, 0,       // 0x1B0
    0,      0x0161, 0x015F, 0x0165, 0x017A, 0,      0x017E, 0x017C,
    0x0154, 0,      0,      0x0102, 0,      0x0139, 0x0106, 0,       // 0x1C0
    0x010C, 0,      0x0118, 0,      0x011A, 0,      0,      0x010E,
    0x0110, 0x0143, 0x0147, 0,      0,      0x0150, 0,      0,       // 0x1D0
    0x0158, 0x016E, 0,      0x0170, 0,      0,      0x0162, 0,
    0x0155, 0,      0,      0x0103, 0,      0x013A, 0x0107, 0,       // 0x1E0
    0x010D, 0,      0x0119, 0,      0x011B, 0,      0,      0x010F,
    0x0111, 0x0144, 0x0148, 0,      0,      0x0151, 0,      0,       // 0x1F0
    0x0159, 0x016F, 0,      0x0171, 0,      0,      0x0163, 0,
};

char32_t keysym_character(KeySym keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    return static_cast<char32_t>(keysym);
  if (keysym >= 0x1A0 && keysym <= 0x1FF) return LATIN2_LETTERS[keysym - 0x1A0];
  if ((keysym & 0xFF000000) == 0x01000000) return static_cast<char32_t>(keysym & 0x00FFFFFF);
  return 0;
}

// The first character of UTF-8 text, 0 for none or a malformed one.
char32_t utf8_first(const char* text, int length) {
  char32_t c = 0;
  return utf8_decode(reinterpret_cast<const uint8_t*>(text), length, &c) > 0 ? c : 0;
}

// The character of the key under its modifiers but Control, from the key map; 0 for none.
char32_t map_character(XKeyEvent* event) {
  XKeyEvent plain = *event;
  plain.state &= ~static_cast<unsigned int>(ControlMask);
  char bytes[8];
  KeySym keysym = NoSymbol;
  int length = XLookupString(&plain, bytes, sizeof bytes, &keysym, nullptr);
  char32_t c = keysym_character(keysym);
  if (c == 0 && length > 0) c = static_cast<unsigned char>(bytes[0]);
  return c;
}

char32_t method_character(XKeyEvent* event) {
  char text[16];
  KeySym keysym = NoSymbol;
  Status status = 0;
  int length = Xutf8LookupString(InputContext, event, text, sizeof text - 1, &keysym, &status);
  return status == XLookupChars || status == XLookupBoth ? utf8_first(text, length) : 0;
}

// The press the method queues (key code 0) for the character a finished sequence composed.
Bool is_composed_press(Display*, XEvent* event, XPointer window) {
  return event->type == KeyPress && event->xkey.keycode == 0 &&
         event->xkey.window == *reinterpret_cast<::Window*>(window);
}

char32_t press_character(XKeyEvent* event) {
  if (InputContext != nullptr) {
    if (!XFilterEvent(reinterpret_cast<XEvent*>(event), None)) return method_character(event);
    // The method kept the key to itself (a dead key, a step of a Compose sequence), or ended
    // a sequence and queued its result, which the window library must not see either.
    XEvent composed;
    ::Window window = event->window;
    if (!XCheckIfEvent(event->display, &composed, is_composed_press,
                       reinterpret_cast<XPointer>(&window)))
      return 0;
    return method_character(&composed.xkey);
  }
  return map_character(event);
}

}  // namespace

void window_typing_open(Display* connection, ::Window window) {
  // The input method composes by the table of the locale in force when it opens. The
  // run-time keeps the C locale, whose table composes Latin-1 letters only (no ő from a dead
  // double acute), so the method opens under a UTF-8 character type, given back at once.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string kept = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && !XSupportsLocale())
    std::setlocale(LC_CTYPE, kept.c_str());
  XSetLocaleModifiers("");
  InputMethod = XOpenIM(connection, nullptr, nullptr, nullptr);
  if (InputMethod != nullptr) {
    InputContext = XCreateIC(InputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                             XNClientWindow, window, XNFocusWindow, window, nullptr);
    if (InputContext == nullptr) {
      XCloseIM(InputMethod);
      InputMethod = nullptr;
    }
  }
  std::setlocale(LC_CTYPE, kept.c_str());
  if (InputContext != nullptr) XSetICFocus(InputContext);
  NumLockMask = num_lock_mask_find(connection);
}

PlatformKeyPress window_typing_key(XKeyEvent* event) {
  unsigned int code = event->keycode & 0xFF;
  if (event->type == KeyRelease) {
    PlatformKeyPress pressed = Pressed[code];
    Pressed[code] = {};
    pressed.down = false;
    return pressed;
  }
  PlatformKeyPress meaning{PLATFORM_KEY_NONE, 0, modifiers_of(event->state), true};
  meaning.key = named_key_of(XLookupKeysym(event, 0));
  if (meaning.key == PLATFORM_KEY_PAUSE && (event->state & ControlMask) != 0)
    meaning.key = PLATFORM_KEY_BREAK;
  if (meaning.key == PLATFORM_KEY_NONE) {
    char32_t c = (event->state & CONTROL_OR_ALT) != 0 ? map_character(event) : press_character(event);
    if (c != 0) {
      meaning.key = PLATFORM_KEY_CHARACTER;
      meaning.character = c;
    }
  }
  Pressed[code] = meaning;
  return meaning;
}
