// The characters typed into the window. Presses go through the X input method (dead keys,
// Compose) when there is one, else through the key map; a release repeats the character of
// its key's last press, so that a key that typed ő is let go as ő whatever the modifiers
// did meanwhile.
#include "runtime/platform/window_typing.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

constexpr unsigned int LIBRARY_MODIFIERS = ControlMask | Mod1Mask;

XIM InputMethod = nullptr;
XIC InputContext = nullptr;
// What the last press of each key code typed, until its release.
char32_t Pressed[256] = {};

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
  if (length <= 0) return 0;
  auto byte = [&](int i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || length < extra + 1) return 0;
  char32_t c = lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    c = c << 6 | (byte(i) & 0x3F);
  }
  return c;
}

// What the window library makes of the key: its Latin-1 byte (as Unicode), or 0.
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
  InputMethod = XOpenIM(connection, nullptr, nullptr, nullptr);
  if (InputMethod == nullptr) return;
  InputContext = XCreateIC(InputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                           XNClientWindow, window, XNFocusWindow, window, nullptr);
  if (InputContext == nullptr) {
    XCloseIM(InputMethod);
    InputMethod = nullptr;
    return;
  }
  XSetICFocus(InputContext);
}

char32_t window_typing_character(XKeyEvent* event) {
  KeySym keysym = NoSymbol;
  char32_t library = library_character(event, &keysym);
  bool library_reports = (event->state & LIBRARY_MODIFIERS) != 0 && library != 0;
  unsigned int key = event->keycode & 0xFF;
  if (event->type == KeyRelease) {
    char32_t c = Pressed[key] != 0 ? Pressed[key] : library;
    Pressed[key] = 0;
    return library_reports ? 0 : c;
  }
  if (library_reports) {
    Pressed[key] = 0;
    return 0;
  }
  char32_t c = press_character(event);
  Pressed[key] = c;
  return c;
}
