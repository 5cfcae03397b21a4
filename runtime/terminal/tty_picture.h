// A graphics page on a terminal: its frame as upper-half-block characters in 24-bit colour,
// each character cell two frame pixels high (its top in the character's colour, its bottom
// in the background's), scaled to fit the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImageRecord;

// What the terminal shows of the last picture. Owned by the presenting thread.
struct TtyPicture {
  int32_t terminal_columns = 80, terminal_rows = 25;
  bool valid = false;
  int32_t frame_width = 0, frame_height = 0;
  int32_t columns = 0, rows = 0;   // character cells used
  std::vector<uint32_t> colours;   // per cell: top, bottom
};

void tty_picture_reset(TtyPicture& picture, int32_t terminal_columns, int32_t terminal_rows);

// The cells of a frame (width x height pixels, 0xAARRGGBB) that differ from what the
// terminal shows, appended to out.
void tty_picture_from_pixels(TtyPicture& picture, const uint32_t* pixels, int32_t width,
                             int32_t height, std::string& out);

// Makes the page's frame in the ring, takes it as a window would, and draws it.
void tty_picture_present(TtyPicture& picture, ImageRecord* page, std::string& out);
