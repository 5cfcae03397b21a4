// Where the frame lands in the window: 1:1 at the top-left in a window, stretched or
// letterboxed in full screen. The arithmetic is in 32-bit floats throughout, so that the
// window pixels a frame pixel covers never depend on the compiler's choice of precision.
#include "runtime/display/renderer.h"

#include <cmath>
#include <cstdlib>

ViewportRect Viewport = {0, 0, 639, 399, 640, 400, 1.0f, 1.0f, 0, 0};
int32_t DestinationWidth = 640;
int32_t DestinationHeight = 400;
int32_t SourceWidth = 640;
int32_t SourceHeight = 400;

ViewportRect compute_viewport(const ViewportInputs& in) {
  ViewportRect v{};
  int32_t scaled = 0;
  int32_t keep_aspect = 0;
  if (in.full_screen_mode > 0) {
    scaled = 1;
    keep_aspect = in.full_screen_mode == 2;
    v.smooth = in.full_screen_smooth;
  } else if (in.resize_mode > 0) {
    scaled = 1;
    v.smooth = in.resize_mode == 2;
  }
  const int32_t ws = in.source_width, hs = in.source_height;
  const int32_t wd = in.dest_width, hd = in.dest_height;
  // A minimised window may report an empty client area; nothing is visible then, and no
  // division below may see a zero.
  if (ws <= 0 || hs <= 0 || wd <= 0 || hd <= 0 || (ws == wd && hs == hd)) {
    v = {0, 0, ws - 1, hs - 1, ws, hs, 1.0f, 1.0f, 0, 0};
    return v;
  }
  const float ad = static_cast<float>(wd) / static_cast<float>(hd);
  const float as = static_cast<float>(ws) / static_cast<float>(hs);
  if (!scaled) {
    v.x0 = 0, v.y0 = 0, v.x1 = ws - 1, v.y1 = hs - 1;
  } else if (!keep_aspect || ad == as) {
    v.x0 = 0, v.y0 = 0, v.x1 = wd - 1, v.y1 = hd - 1;
  } else if (ad > as) {
    int32_t w = static_cast<int32_t>(static_cast<float>(hd) * as);
    v.x0 = wd / 2 - w / 2, v.y0 = 0, v.x1 = v.x0 + w - 1, v.y1 = hd - 1;
    v.letterbox = 1;
  } else {
    int32_t h = static_cast<int32_t>(static_cast<float>(wd) / as);
    v.x0 = 0, v.y0 = hd / 2 - h / 2, v.x1 = wd - 1, v.y1 = v.y0 + h - 1;
    v.letterbox = 2;
  }
  v.width = v.x1 - v.x0 + 1;
  v.height = v.y1 - v.y0 + 1;
  v.scale_x = static_cast<float>(v.width) / static_cast<float>(ws);
  v.scale_y = static_cast<float>(v.height) / static_cast<float>(hs);
  return v;
}

WindowRect map_rect_to_window(const ViewportRect& v, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2) {
  WindowRect r{};
  // lrintf rounds to nearest with ties to even, the mode the process never changes.
  r.x1 = static_cast<int32_t>(std::lrintf(static_cast<float>(x1) * v.scale_x)) + v.x0;
  r.y1 = static_cast<int32_t>(std::lrintf(static_cast<float>(y1) * v.scale_y)) + v.y0;
  int32_t width =
      static_cast<int32_t>(static_cast<float>(std::abs(x2 - x1) + 1) * v.scale_x + 0.99f);
  int32_t height =
      static_cast<int32_t>(static_cast<float>(std::abs(y2 - y1) + 1) * v.scale_y + 0.99f);
  r.x2 = r.x1 + width - 1;
  r.y2 = r.y1 + height - 1;
  return r;
}
