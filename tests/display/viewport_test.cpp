// Where a frame lands in the window: the viewport for each window and full-screen setting,
// and frame rectangles mapped through it to window pixels.
#include "runtime/display/renderer.h"

#include <gtest/gtest.h>

namespace {

// Each case runs the same two steps: compute_viewport from the inputs, then map_rect_to_window
// with that viewport. In the aspect-kept 1920 x 1080 case the scale is 1080 / 400 = 2.7, so the
// frame becomes 640 x 2.7 = 1728 wide and the 192 spare columns split into 96 on each side, giving
// x1 = 96 + 1728 - 1 = 1823.
TEST(Viewport, PlacesTheFrameAndMapsRectanglesToWindowPixels) {
  struct Case {
    // Printed after every failed expectation, so a failure names its case.
    const char* name;
    ViewportInputs in;  // source, destination, full-screen mode, smooth, resize mode
    ViewportRect out;   // x0, y0, x1, y1, width, height, scale x, scale y, letterbox, smooth
    int32_t x1, y1, x2, y2;  // a frame rectangle
    // The window rectangle expected for the frame rectangle above, with inclusive corners: in the
    // 1280 x 1024 case the frame's last row 399 becomes rows 910 to 911, that is 112 + 399 x 2 and
    // 112 + 400 x 2 - 1.
    WindowRect mapped;
  } cases[] = {
      {"window of the frame's size",
       {640, 400, 640, 400, 0, 0, 0},
       {0, 0, 639, 399, 640, 400, 1.0f, 1.0f, 0, 0},
       0, 0, 639, 399, {0, 0, 639, 399}},
      {"equal sizes in full screen draw 1:1 without smoothing",
       {640, 400, 640, 400, 1, 1, 0},
       {0, 0, 639, 399, 640, 400, 1.0f, 1.0f, 0, 0},
       8, 16, 15, 31, {8, 16, 15, 31}},
      {"maximised window, not scaled: 1:1 at the top-left",
       {640, 400, 1920, 1080, 0, 0, 0},
       {0, 0, 639, 399, 640, 400, 1.0f, 1.0f, 0, 0},
       10, 20, 17, 35, {10, 20, 17, 35}},
      {"full screen keeping the aspect ratio on 1920 x 1080: bars left and right",
       {640, 400, 1920, 1080, 2, 1, 0},
       {96, 0, 1823, 1079, 1728, 1080, 2.7f, 2.7f, 1, 1},
       0, 0, 639, 399, {96, 0, 1823, 1079}},
      {"the same, one character cell",
       {640, 400, 1920, 1080, 2, 0, 0},
       {96, 0, 1823, 1079, 1728, 1080, 2.7f, 2.7f, 1, 0},
       8, 16, 15, 31, {118, 43, 139, 86}},
      {"full screen stretched on 1920 x 1080",
       {640, 400, 1920, 1080, 1, 0, 0},
       {0, 0, 1919, 1079, 1920, 1080, 3.0f, 2.7f, 0, 0},
       0, 0, 639, 399, {0, 0, 1919, 1079}},
      {"full screen keeping the aspect ratio on 1280 x 1024: bars top and bottom",
       {640, 400, 1280, 1024, 2, 0, 0},
       {0, 112, 1279, 911, 1280, 800, 2.0f, 2.0f, 2, 0},
       0, 399, 639, 399, {0, 910, 1279, 911}},
      {"keeping the aspect ratio when it already matches: stretched, no bars",
       {640, 400, 1280, 800, 2, 0, 0},
       {0, 0, 1279, 799, 1280, 800, 2.0f, 2.0f, 0, 0},
       1, 1, 0, 0, {2, 2, 5, 5}},
      {"half-pixel positions round to even",
       {640, 400, 960, 600, 1, 0, 0},
       {0, 0, 959, 599, 960, 600, 1.5f, 1.5f, 0, 0},
       1, 3, 1, 3, {2, 4, 3, 5}},
      {"a user-resized window with smooth resizing",
       {640, 400, 800, 500, 0, 0, 2},
       {0, 0, 799, 499, 800, 500, 1.25f, 1.25f, 0, 1},
       0, 0, 0, 0, {0, 0, 1, 1}},
      {"a minimised window draws 1:1",
       {640, 400, 0, 0, 0, 0, 0},
       {0, 0, 639, 399, 640, 400, 1.0f, 1.0f, 0, 0},
       0, 0, 639, 399, {0, 0, 639, 399}},
  };
  // EXPECT rather than ASSERT, so a mismatch in one case still lets every later case run.
  for (const Case& c : cases) {
    ViewportRect v = compute_viewport(c.in);
    EXPECT_EQ(v.x0, c.out.x0) << c.name;
    EXPECT_EQ(v.y0, c.out.y0) << c.name;
    EXPECT_EQ(v.x1, c.out.x1) << c.name;
    EXPECT_EQ(v.y1, c.out.y1) << c.name;
    EXPECT_EQ(v.width, c.out.width) << c.name;
    EXPECT_EQ(v.height, c.out.height) << c.name;
    // The comparison allows a few units in the last place, so a scale of 2.7 reached by division
    // still matches 2.7f.
    EXPECT_FLOAT_EQ(v.scale_x, c.out.scale_x) << c.name;
    EXPECT_FLOAT_EQ(v.scale_y, c.out.scale_y) << c.name;
    // Going by the cases, 0 means no bars, 1 means bars left and right, and 2 means bars top and
    // bottom.
    EXPECT_EQ(v.letterbox, c.out.letterbox) << c.name;
    EXPECT_EQ(v.smooth, c.out.smooth) << c.name;
    // Maps through the computed viewport rather than the expected one, so a viewport error also
    // shows here.
    WindowRect r = map_rect_to_window(v, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(r.x1, c.mapped.x1) << c.name;
    EXPECT_EQ(r.y1, c.mapped.y1) << c.name;
    EXPECT_EQ(r.x2, c.mapped.x2) << c.name;
    EXPECT_EQ(r.y2, c.mapped.y2) << c.name;
  }
}

}  // namespace
