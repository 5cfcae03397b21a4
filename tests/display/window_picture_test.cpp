// labels: window
// The picture on a virtual X server: a frame put into the ring shows in the window pixel for
// pixel, through the real OpenGL of the server. The run-time's window runs in a child with
// no main-loop thread, so the test's frame is the only one there is.
#include "runtime/display/display.h"
#include "runtime/display/frame_ring.h"
#include "runtime/util/shared_word.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/frame_slot.h"
#include "tools/testkit/xvfb.h"
#include "tools/testkit/xvfb_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 400;
constexpr int PICTURE_APPEARS_MS = 20000;  // generous: a loaded machine, a sanitizer build

// Every pixel different from its neighbours in every channel, so that a shifted, mirrored,
// scaled or channel-swapped picture cannot pass.
uint32_t pattern(int32_t x, int32_t y) {
  uint32_t r = static_cast<uint32_t>(x) & 0xFF;
  uint32_t g = static_cast<uint32_t>(y) & 0xFF;
  uint32_t b = static_cast<uint32_t>(x * 3 + y * 7 + (x >> 8) * 101 + (y >> 8) * 37) & 0xFF;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

[[noreturn]] void window_with_one_frame(const std::string& display) {
  setenv("DISPLAY", display.c_str(), 1);
  renderer_state_reset();
  frame_ring_reset();
  display_lists_create();
  // Painted before any thread can see it: the window starts below.
  uint32_t* pixels = testkit::frame_slot_place(1, WIDTH, HEIGHT, 1, FRAME_READY);
  for (int32_t y = 0; y < HEIGHT; ++y)
    for (int32_t x = 0; x < WIDTH; ++x) pixels[y * WIDTH + x] = pattern(x, y);
  char name[] = "window_picture_test";
  char* argv[] = {name, nullptr};
  window_run(1, argv);
}

// Pixels of the window that differ from the frame; -1 when the window cannot be read or is
// not (yet) of the frame's size. Only the part on the screen can be read: without a window
// manager the window stays where the window library asked for it, which may be a pixel off
// the screen's edge.
int32_t pixels_different(const testkit::WindowShot& shot) {
  if (shot.pixels.empty() || shot.width < WIDTH || shot.height < HEIGHT) return -1;
  int32_t different = 0;
  for (int32_t y = shot.top; y < std::min(HEIGHT, shot.bottom); ++y)
    for (int32_t x = shot.left; x < std::min(WIDTH, shot.right); ++x)
      if ((shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] & 0xFFFFFF) !=
          (pattern(x, y) & 0xFFFFFF))
        ++different;
  return different;
}

using WindowPicture = testkit::XvfbTest;

TEST_F(WindowPicture, AFrameInTheRingAppearsInTheWindowPixelForPixel) {
  pid_t pid = fork();
  if (pid == 0) window_with_one_frame(server.display);
  program.pid = pid;
  unsigned long window = window_wait();
  ASSERT_NE(window, 0ul);

  int32_t different = -1;
  for (int waited = 0; waited < PICTURE_APPEARS_MS; waited += 50) {
    different = pixels_different(testkit::window_shot(server.display, window));
    if (different == 0) break;
    testkit::sleep_ms(50);
  }
  EXPECT_EQ(different, 0) << "window pixels that differ from the frame's";
}

}  // namespace
