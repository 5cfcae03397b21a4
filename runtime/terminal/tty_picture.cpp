// Terminal cells are about twice as high as wide, so a half block is about square: the
// frame keeps its shape at one pixel per half block, scaled down (or up) by one factor.
#include "runtime/terminal/tty_picture.h"

#include "runtime/display/page_view.h"

#include <algorithm>
#include <cstdio>

namespace {

// The scaled coordinates are truncated and clamped into the frame, since c * scale can land past
// the last pixel. Alpha is dropped, so kept colours compare on RGB only.
uint32_t pixel_at(const uint32_t* pixels, int32_t width, int32_t height, double x, double y) {
  const int32_t px = std::min(width - 1, std::max(0, int32_t(x)));
  const int32_t py = std::min(height - 1, std::max(0, int32_t(y)));
  return pixels[size_t(py) * size_t(width) + size_t(px)] & 0xFFFFFF;
}

}  // namespace

// With valid cleared, the next draw clears the screen and writes every cell.
void tty_picture_reset(TtyPicture& picture, int32_t terminal_columns, int32_t terminal_rows) {
  picture.terminal_columns = terminal_columns;
  picture.terminal_rows = terminal_rows;
  picture.valid = false;
}

void tty_picture_from_pixels(TtyPicture& picture, const uint32_t* pixels, int32_t width,
                             int32_t height, std::string& out) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  if (picture.terminal_columns <= 0 || picture.terminal_rows <= 0) return;
  // Frame pixels per half block.
  const double scale = std::max(double(width) / picture.terminal_columns,
                                double(height) / (2.0 * picture.terminal_rows));
  // The scale is the larger ratio, so the whole frame fits both ways: 640 x 480 on 80 x 25 gives
  // max(8, 9.6) = 9.6, so 66 columns and (50 + 1) / 2 = 25 rows, where the + 1 rounds an odd
  // half-block count up.
  const int32_t columns = std::min(picture.terminal_columns, std::max(1, int32_t(width / scale)));
  const int32_t rows =
      std::min(picture.terminal_rows, std::max(1, int32_t((height / scale + 1) / 2)));
  // A new layout clears the screen and zeroes the kept colours. Valid stays false, so the loop
  // below writes every cell.
  if (!picture.valid || columns != picture.columns || rows != picture.rows ||
      width != picture.frame_width || height != picture.frame_height) {
    picture.columns = columns;
    picture.rows = rows;
    picture.frame_width = width;
    picture.frame_height = height;
    picture.colours.assign(size_t(columns) * size_t(rows) * 2, 0);
    out.append("\x1b[0m\x1b[?25l\x1b[2J");
    picture.valid = false;
  }
  // The terminal's cursor place, -1 while unknown. A cell right after the last one written needs
  // no move.
  int32_t at_row = -1, at_column = -1;
  bool pen_known = false;
  uint32_t pen_top = 0, pen_bottom = 0;
  char text[64];
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const uint32_t top = pixel_at(pixels, width, height, c * scale, (2 * r) * scale);
      const uint32_t bottom = pixel_at(pixels, width, height, c * scale, (2 * r + 1) * scale);
      uint32_t* kept = &picture.colours[2 * (size_t(r) * size_t(columns) + size_t(c))];
      if (picture.valid && kept[0] == top && kept[1] == bottom) continue;
      kept[0] = top;
      kept[1] = bottom;
      if (at_row != r || at_column != c) {
        out.append(text, size_t(std::snprintf(text, sizeof text, "\x1b[%d;%dH", int(r + 1),
                                              int(c + 1))));
      }
      // The top pixel becomes the foreground and the bottom the background, since the upper half
      // block paints its top in the foreground colour.
      if (!pen_known || pen_top != top || pen_bottom != bottom) {
        out.append(text, size_t(std::snprintf(
                             text, sizeof text, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm",
                             int(top >> 16), int((top >> 8) & 0xFF), int(top & 0xFF),
                             int(bottom >> 16), int((bottom >> 8) & 0xFF), int(bottom & 0xFF))));
        pen_known = true;
        pen_top = top;
        pen_bottom = bottom;
      }
      out.append("\xe2\x96\x80");  // the upper half block
      at_row = r;
      // Past the terminal's last column a wrap is pending, so the place counts as unknown and the
      // next cell moves there explicitly.
      at_column = c + 1 < picture.terminal_columns ? c + 1 : -1;
    }
  }
  if (pen_known) out.append("\x1b[0m");
  picture.valid = true;
}

void tty_picture_present(TtyPicture& picture, ImageRecord* page, std::string& out) {
  PagePicture shot{};
  if (!page_picture_take(page, &shot)) return;
  // When the frame taken is not fresh and the terminal already holds a picture, nothing is
  // written. A reset clears valid and forces a draw.
  if (!shot.fresh && picture.valid) return;
  tty_picture_from_pixels(picture, shot.pixels, shot.width, shot.height, out);
}
