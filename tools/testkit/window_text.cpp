// Reading a window's text back from a screenshot: window_shot, then frame_cells_decode in
// the 8 x 16 font of the text screen the window shows.
#include "tools/testkit/window_text.h"

#include "tools/testkit/child_process.h"
#include "tools/testkit/frame_cells.h"
#include "tools/testkit/xvfb.h"

namespace testkit {

namespace {

// Turns a window's screenshot into text and waits for text to appear. window_text_rows takes
// window_shot's pixels, decodes them into cells and groups the cells into rows of width / 8.
// window_text_wait polls that read, and window_text_show makes the rows printable for messages.
constexpr int32_t FONT = 16;
constexpr int POLL_MS = 50;

}  // namespace

std::vector<std::string> window_text_rows(const std::string& display, unsigned long window) {
  WindowShot shot = window_shot(display, window);
  // A window off the top or left edge has zeroed pixels there, so it is not decoded at all.
  if (shot.pixels.empty() || shot.left != 0 || shot.top != 0) return {};
  std::vector<FrameCell> cells =
      frame_cells_decode(shot.pixels.data(), shot.width, shot.height, FONT);
  // A 640-pixel-wide window gives 80 columns, so a new row starts at cells 0, 80, 160 and so on.
  const size_t columns = size_t(shot.width / 8);
  std::vector<std::string> rows;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i % columns == 0) rows.emplace_back();
    rows.back().push_back(static_cast<char>(cells[i].matched ? cells[i].code : 0));
  }
  return rows;
}

bool window_text_wait(const std::string& display, unsigned long window, const std::string& text,
                      bool at_start, int timeout_ms, std::vector<std::string>* rows) {
  // `waited` counts sleeps, not clock time, and the window is read at least once. With a timeout
  // of 120 it is read at 0, 50, 100 and 150.
  for (int waited = 0;; waited += POLL_MS) {
    *rows = window_text_rows(display, window);
    for (const std::string& row : *rows)
      if (at_start ? row.compare(0, text.size(), text) == 0 : row.find(text) != std::string::npos)
        return true;
    if (waited >= timeout_ms) return false;
    sleep_ms(POLL_MS);
  }
}

std::string window_text_show(const std::vector<std::string>& rows) {
  std::string all;
  for (const std::string& row : rows) {
    for (char c : row) {
      unsigned char b = static_cast<unsigned char>(c);
      // An unreadable cell (0) shows as "<0>".
      all += b >= 32 && b < 127 ? std::string(1, c) : "<" + std::to_string(b) + ">";
    }
    all += '\n';
  }
  return all;
}

}  // namespace testkit
