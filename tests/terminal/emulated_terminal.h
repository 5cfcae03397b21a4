// A terminal emulator (libvterm) for the terminal's tests: bytes in, the screen it shows
// out, as a golden screen in the run-time's code page and attributes, with the modes that
// matter to a person (the alternate screen, the cursor).
#pragma once

#include "runtime/util/code_page.h"
#include "tools/testkit/golden.h"

#include <cstdint>
#include <string>
#include <vterm.h>

namespace terminal_testing {

// The sixteen colours of the default palette, as the attribute's colour indices.
inline constexpr uint32_t PC_COLOURS[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct EmulatedTerminal {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int rows = 25, columns = 80;
  bool alternate = false;
  bool cursor_visible = true;
  int cursor_shape = VTERM_PROP_CURSORSHAPE_BLOCK;

  EmulatedTerminal(int rows_, int columns_) : rows(rows_), columns(columns_) {
    vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<EmulatedTerminal*>(user);
        if (prop == VTERM_PROP_ALTSCREEN) self->alternate = value->boolean != 0;
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = value->boolean != 0;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = value->number;
        return 1;
      };
      return c;
    }();
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
  }
  ~EmulatedTerminal() { vterm_free(vt); }
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void feed(const std::string& bytes) {
    if (!bytes.empty()) vterm_input_write(vt, bytes.data(), bytes.size());
  }
  void resize(int new_rows, int new_columns) {
    rows = new_rows;
    columns = new_columns;
    vterm_set_size(vt, rows, columns);
  }

  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &c);
    return c;
  }
  // 0xRRGGBB of a cell's colour; the terminal's defaults count as the PC's light grey on
  // black.
  uint32_t colour(int row, int column, bool background) const {
    VTermScreenCell c = cell(row, column);
    VTermColor colour = background ? c.bg : c.fg;
    if (background ? VTERM_COLOR_IS_DEFAULT_BG(&colour) : VTERM_COLOR_IS_DEFAULT_FG(&colour))
      return background ? 0x000000 : 0xAAAAAA;
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return uint32_t(colour.rgb.red) << 16 | uint32_t(colour.rgb.green) << 8 | colour.rgb.blue;
  }
  static int pc_colour(uint32_t rgb) {
    for (int i = 0; i < 16; ++i)
      if (PC_COLOURS[i] == rgb) return i;
    return 15;  // no colour of the palette: shows up as a difference
  }
  // The character as the code page's byte (0xFE, a square, for what it lacks).
  uint8_t code(int row, int column) const {
    const uint32_t c = cell(row, column).chars[0];
    if (c == 0) return ' ';
    const int32_t code = cp437_from_unicode(char32_t(c));
    return code == CP437_NONE ? 0xFE : uint8_t(code);
  }
  std::string row_text(int row) const {
    std::string text;
    for (int c = 0; c < columns; ++c) text += char(code(row, c));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  testkit::GoldenScreen golden(int shown_rows, int shown_columns) const {
    testkit::GoldenScreen g;
    g.width = shown_columns;
    g.height = shown_rows;
    for (int r = 0; r < shown_rows; ++r) {
      for (int c = 0; c < shown_columns; ++c) {
        g.characters.push_back(code(r, c));
        const int fg = pc_colour(colour(r, c, false)), bg = pc_colour(colour(r, c, true));
        g.attributes.push_back(uint8_t(bg << 4 | fg));
      }
    }
    return g;
  }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    return pos;
  }
};

}  // namespace terminal_testing
