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
// What the last press of each key code meant, until its release.
WindowKey Pressed[256] = {};

// The keys without a character, numbered as the window library numbers its special keys.
struct SpecialKeysym {
  KeySym keysym;
  int32_t special;
};
constexpr SpecialKeysym SPECIAL_KEYSYMS[] = {
    {XK_F1, 1},          {XK_F2, 2},          {XK_F3, 3},         {XK_F4, 4},
    {XK_F5, 5},          {XK_F6, 6},          {XK_F7, 7},         {XK_F8, 8},
    {XK_F9, 9},          {XK_F10, 10},        {XK_F11, 11},       {XK_F12, 12},
    {XK_Left, 100},      {XK_Up, 101},        {XK_Right, 102},    {XK_Down, 103},
    {XK_Prior, 104},     {XK_Next, 105},      {XK_Home, 106},     {XK_End, 107},
    {XK_Insert, 108},    {XK_KP_Left, 100},   {XK_KP_Up, 101},    {XK_KP_Right, 102},
    {XK_KP_Down, 103},   {XK_KP_Prior, 104},  {XK_KP_Next, 105},  {XK_KP_Home, 106},
    {XK_KP_End, 107},    {XK_KP_Insert, 108}, {XK_Shift_L, 112},  {XK_Shift_R, 113},
    {XK_Control_L, 114}, {XK_Control_R, 115}, {XK_Alt_L, 116},    {XK_Alt_R, 117},
};

int32_t special_of(KeySym keysym) {
  for (const SpecialKeysym& k : SPECIAL_KEYSYMS)
    if (k.keysym == keysym) return k.special;
  return 0;
}

int32_t modifiers_of(unsigned int state) {
  return ((state & ShiftMask) ? PLATFORM_MODIFIER_SHIFT : 0) |
         ((state & ControlMask) ? PLATFORM_MODIFIER_CONTROL : 0) |
         ((state & Mod1Mask) ? PLATFORM_MODIFIER_ALT : 0);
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

// The key's Latin-1 byte under its modifiers (as Unicode), or 0.
char32_t library_character(XKeyEvent* event, KeySym* keysym) {
  char bytes[8];
  int length = XLookupString(event, bytes, sizeof bytes, keysym, nullptr);
  return length > 0 ? static_cast<unsigned char>(bytes[0]) : 0;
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
  KeySym keysym = NoSymbol;
  char32_t c = library_character(event, &keysym);
  return c != 0 ? c : keysym_character(keysym);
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
}

WindowKey window_typing_key(XKeyEvent* event) {
  unsigned int key = event->keycode & 0xFF;
  if (event->type == KeyRelease) {
    WindowKey pressed = Pressed[key];
    Pressed[key] = {0, 0};
    return pressed;
  }
  KeySym keysym = NoSymbol;
  char32_t library = library_character(event, &keysym);
  WindowKey meaning{0, 0};
  if (library == 0 && special_of(keysym) != 0) {
    meaning = {PLATFORM_WINDOW_SPECIAL_KEY, special_of(keysym)};
  } else if ((event->state & CONTROL_OR_ALT) != 0 && library != 0) {
    meaning = {PLATFORM_WINDOW_CONTROL_CHARACTER,
               static_cast<int32_t>(library) | modifiers_of(event->state) << 8};
  } else if (char32_t c = press_character(event); c != 0) {
    meaning = {PLATFORM_WINDOW_TYPED, static_cast<int32_t>(c)};
  }
  Pressed[key] = meaning;
  return meaning;
}
