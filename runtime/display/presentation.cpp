// Presentation on the window thread: display_callback takes the newest frame from the ring,
// uploads it as a texture, draws it through the viewport with the hardware layers and the
// letterbox bars, and swaps buffers. It also keeps the window at the frame's size and
// carries out full-screen requests.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/display/gl_calls.h"
#include "runtime/display/renderer.h"
#include "runtime/errors/errors.h"
#include "runtime/input/keyboard.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

#include <GL/gl.h>

int32_t RedrawRequest = 0;
int64_t PresentedFrameOrder = 0;
int32_t SoftwareScreenHardwareFrame = 0;
int64_t SoftwareTextureOrder = 0;
int32_t DisplayBusy = 0;
// Drawing order of each kind of content; the layer statement may reorder them. Layer 3 is
// left for content drawn through OpenGL by the program, which nothing draws yet.
int32_t SoftwareLayer = 1, HardwareLayer = 2, Hardware1Layer = 4;
int32_t PreviousWindowWidth = 640, PreviousWindowHeight = 400;
int32_t LastFrameWidth = 640, LastFrameHeight = 400;
int32_t ReshapePending = 1;
int32_t WindowLockedToFrame = 1;
int32_t ResizeMode = 0;

namespace {

constexpr int32_t LAYER_COUNT = 6;

// The window goes back to the frame's size: always while it is locked to the frame, else
// only when the frame's size itself has changed.
void window_follow_frame() {
  const bool frame_resized = SourceWidth != LastFrameWidth || SourceHeight != LastFrameHeight;
  LastFrameWidth = SourceWidth;
  LastFrameHeight = SourceHeight;
  if (WindowWidth == SourceWidth && WindowHeight == SourceHeight) return;
  if (WindowLockedToFrame != 1 && !frame_resized) return;
  Gl.reshape_window(SourceWidth, SourceHeight);
  Gl.post_redisplay();
  ReshapePending = 1;
}

// One request per pass, and none while a reshape is on its way: the window manager must
// have answered the last change before the next one is asked for.
void full_screen_serve(int32_t request) {
  int32_t mode = load_acquire(FullScreenMode);
  if (request == 0) {
    if (mode != 0) {
      ReshapePending = 1;
      Gl.reshape_window(SourceWidth, SourceHeight);
      Gl.post_redisplay();
    }
    store_release(FullScreenMode, 0);
  } else if (request == 1 || request == 2) {
    if (mode == 0) Gl.full_screen();
    store_release(FullScreenMode, request);
  }
  // A newer Alt+Enter that arrived meanwhile stays for the next pass.
  compare_exchange(FullScreenRequest, request, -1);
}

// The software screen's one texture brought to the chosen frame. It is kept from frame to
// frame: only the rows in which the frame differs from the one the texture holds are
// uploaded, all rows when the frame cannot say. A new size, a texture built with mipmaps
// and a failed upload make a new texture from the whole frame.
void software_texture_update(const SoftwareFrame& frame) {
  const int64_t order = load_acquire(frame.order);  // SHOWN: the producer keeps off it
  const HardwareImage* image =
      SoftwareScreenHardwareFrame != 0 ? hw_image_at(SoftwareScreenHardwareFrame) : nullptr;
  if (image != nullptr && image->width == frame.width && image->height == frame.height) {
    int32_t first = 0, last = frame.height - 1;
    if (const FrameRowsSince* since = frame_history_find(frame.since, SoftwareTextureOrder)) {
      first = since->first;
      last = since->last;
    }
    if (first > last ||
        hw_image_rows_upload(SoftwareScreenHardwareFrame, frame.pixels, first, last)) {
      SoftwareTextureOrder = order;
      return;
    }
  }
  SoftwareTextureOrder = 0;
  if (SoftwareScreenHardwareFrame != 0) free_hardware_img(SoftwareScreenHardwareFrame);
  SoftwareScreenHardwareFrame = hw_image_create(frame.width, frame.height, frame.pixels, 0);
  SoftwareTextureOrder = order;
}

void software_layer_draw(const FrameChoice& c, const SoftwareFrame& frame, int32_t blend) {
  if (c.chosen != c.shown || SoftwareScreenHardwareFrame == 0) software_texture_update(frame);
  if (SoftwareScreenHardwareFrame == 0) {
    show_alert("Invalid software_screen_hardware_frame!!");
    return;
  }
  HardwareImage* image = hw_image_at(SoftwareScreenHardwareFrame);
  if (image == nullptr) {
    show_alert("Invalid software_screen_hardware_frame!");
    return;
  }
  draw_image_quad(0, 0, SourceWidth - 1, SourceHeight - 1, SoftwareScreenHardwareFrame, 0, 0, 0,
                  image->width - 1, image->height - 1, blend, Viewport.smooth);
}

void layers_draw(const FrameChoice& c, int64_t latest) {
  HgcWalk walk = hgc_walk_begin(latest);
  for (int32_t layer = 0; layer < LAYER_COUNT; ++layer) {
    if (layer == 0) {
      gl_set_target(0);
      Gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (layer == SoftwareLayer) software_layer_draw(c, FrameRing[c.chosen], layer > 1 ? 1 : 0);
    if (layer == HardwareLayer) hgc_execute_layer(walk, 0);
    if (layer == Hardware1Layer) hgc_execute_layer(walk, -1);
    if (layer == LAYER_COUNT - 1 && Viewport.letterbox != 0) letterbox_bars_draw();
  }
}

}  // namespace

bool display_has_news() {
  if (RedrawRequest != 0 || load_acquire(FullScreenRequest) != -1) return true;
  const int64_t latest = load_acquire(LatestFrameOrder);
  if (latest == PresentedFrameOrder) return false;
  if (frame_newer_ready(FrameRing) || hgc_waiting()) return true;
  // The producer found the page unchanged and discarded its frames: the window already
  // shows the newest picture, and drawing it again ~30 times a second would be the whole
  // cost of an idle program.
  PresentedFrameOrder = latest;
  return false;
}

void display_callback() {
  if (DisplayBusy) return;
  DisplayBusy = 1;
  const FrameChoice c = frame_take(FrameRing);
  if (c.chosen == -1) {
    DisplayBusy = 0;
    return;
  }
  const int64_t latest = load_acquire(LatestFrameOrder);
  if (latest == PresentedFrameOrder && c.chosen == c.shown &&
      load_acquire(FullScreenRequest) == -1 && RedrawRequest == 0) {
    DisplayBusy = 0;
    return;
  }
  // The slot is SHOWN now: its size and pixels are ours until a newer frame replaces it.
  SourceWidth = FrameRing[c.chosen].width;
  SourceHeight = FrameRing[c.chosen].height;
  RedrawRequest = 0;

  if (load_acquire(FullScreenMode) == 0 && load_acquire(FullScreenRequest) == -1)
    window_follow_frame();
  int32_t request = load_acquire(FullScreenRequest);
  if (ReshapePending == 0 && request != -1) full_screen_serve(request);

  DestinationWidth = WindowWidth;
  DestinationHeight = WindowHeight;
  Viewport = compute_viewport({SourceWidth, SourceHeight, DestinationWidth, DestinationHeight,
                               load_acquire(FullScreenMode), load_acquire(FullScreenSmooth),
                               ResizeMode});
  layers_draw(c, latest);
  window_picture_drawn();

  // The order this pass drew: a frame published during the draw is the next pass's news.
  PresentedFrameOrder = latest;
  // While paused the window keeps its last picture; the frames are still drawn and consumed.
  if (load_acquire(PauseFlag) == 0) Gl.swap_buffers();
  DisplayBusy = 0;
}
