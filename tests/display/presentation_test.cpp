// One drawing pass of the window, without a window: what display_callback uploads, draws and
// asks of the window library for each window and full-screen situation, and the state it
// leaves behind. The window library and OpenGL are the recorder.
#include "tests/display/gl_recorder.h"
#include "tools/testkit/frame_slot.h"


namespace {

using gl_recorder::Calls;

// The lines that say what a pass did to the window.
std::vector<std::string> window_lines() {
  static const char* kept[] = {"reshape_window", "full_screen", "post_redisplay",
                               "tex_image_2d",   "vertex_pointer", "swap_buffers"};
  std::vector<std::string> lines;
  for (const std::string& line : Calls)
    for (const char* prefix : kept)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

// A ring holding one ready frame of the given size, the newest one produced.
void ring_with_frame(int32_t width, int32_t height, int64_t order) {
  frame_ring_reset();
  testkit::frame_slot_place(0, width, height, order, FRAME_READY);
}

class Presentation : public ::testing::Test {
 protected:
  void SetUp() override {
    gl_recorder::renderer_fresh();
    saved_latest = load_acquire(LatestFrameOrder);
    PresentedFrameOrder = 0;
    RedrawRequest = 0;
    DisplayBusy = 0;
    ReshapePending = 0;
    WindowLockedToFrame = 1;
    LastFrameWidth = 640;
    LastFrameHeight = 400;
    store_release(FullScreenMode, 0);
    store_release(FullScreenRequest, -1);
    store_release(FullScreenSmooth, 0);
    store_release(PauseFlag, 0);
  }
  void TearDown() override {
    frame_ring_reset();
    store_release(LatestFrameOrder, saved_latest);
    store_release(FullScreenMode, 0);
    store_release(FullScreenRequest, -1);
    store_release(PauseFlag, 0);
    DisplayBusy = 0;
  }
  int64_t saved_latest = 0;
};

TEST_F(Presentation, DrawsTheFrameAndServesTheWindowAndFullScreen) {
  const std::string upload = "tex_image_2d 640x400 0x80E1";
  const std::string frame_1to1 = "vertex_pointer 0,0 640,400";
  struct Case {
    const char* name;
    int32_t frame_width, frame_height, window_width, window_height;
    int32_t locked, mode, request, reshape_pending, paused, busy, ring_empty;
    std::vector<std::string> lines;
    int32_t mode_after, request_after, reshape_pending_after;
  } cases[] = {
      {"first frame: uploaded, drawn 1:1 and swapped", 640, 400, 640, 400, 1, 0, -1, 0, 0, 0, 0,
       {upload, frame_1to1, "swap_buffers"}, 0, -1, 0},
      {"paused: drawn but the window keeps its picture", 640, 400, 640, 400, 1, 0, -1, 0, 1, 0,
       0, {upload, frame_1to1}, 0, -1, 0},
      {"maximised window: back to the frame's size, drawn 1:1 at the top-left meanwhile", 640,
       400, 1920, 1080, 1, 0, -1, 0, 0, 0, 0,
       {"reshape_window 640x400", "post_redisplay", upload, frame_1to1, "swap_buffers"}, 0, -1,
       1},
      {"a window not locked to the frame keeps its size", 640, 400, 800, 500, 0, 0, -1, 0, 0, 0,
       0, {upload, frame_1to1, "swap_buffers"}, 0, -1, 0},
      {"a window not locked still follows a new frame size", 640, 480, 800, 500, 0, 0, -1, 0, 0,
       0, 0,
       {"reshape_window 640x480", "post_redisplay", "tex_image_2d 640x480 0x80E1",
        "vertex_pointer 0,0 640,480", "swap_buffers"},
       0, -1, 1},
      {"full screen keeping the aspect ratio requested", 640, 400, 640, 400, 1, 0, 2, 0, 0, 0, 0,
       {"full_screen", upload, frame_1to1, "swap_buffers"}, 2, -1, 0},
      {"full screen keeping the aspect ratio on 1920 x 1080: the frame and two bars", 640, 400,
       1920, 1080, 1, 2, -1, 0, 0, 0, 0,
       {upload, "vertex_pointer 96,0 1824,1080", "tex_image_2d 1x1 0x80E1",
        "vertex_pointer -1,0 97,1080", "vertex_pointer 1824,0 1924,1080", "swap_buffers"},
       2, -1, 0},
      {"leaving full screen: back to the frame's size", 640, 400, 1920, 1080, 1, 1, 0, 0, 0, 0, 0,
       {"reshape_window 640x400", "post_redisplay", upload, frame_1to1, "swap_buffers"}, 0, -1,
       1},
      {"stretched instead of keeping the aspect ratio: no second full-screen call", 640, 400,
       1920, 1080, 1, 2, 1, 0, 0, 0, 0, {upload, "vertex_pointer 0,0 1920,1080", "swap_buffers"},
       1, -1, 0},
      {"a request waits while a reshape is on its way", 640, 400, 640, 400, 1, 0, 1, 1, 0, 0, 0,
       {upload, frame_1to1, "swap_buffers"}, 0, 1, 1},
      {"already drawing: the nested call returns at once", 640, 400, 640, 400, 1, 0, -1, 0, 0, 1,
       0, {}, 0, -1, 0},
      {"no frame yet: nothing drawn", 640, 400, 640, 400, 1, 0, -1, 0, 0, 0, 1, {}, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    ring_with_frame(c.frame_width, c.frame_height, 1);
    if (c.ring_empty) frame_ring_reset();
    WindowWidth = c.window_width;
    WindowHeight = c.window_height;
    WindowLockedToFrame = c.locked;
    store_release(FullScreenMode, c.mode);
    store_release(FullScreenRequest, c.request);
    ReshapePending = c.reshape_pending;
    store_release(PauseFlag, c.paused);
    DisplayBusy = c.busy;
    Calls.clear();

    display_callback();
    EXPECT_EQ(window_lines(), c.lines) << c.name << "\n" << gl_recorder::listing();
    EXPECT_EQ(load_acquire(FullScreenMode), c.mode_after) << c.name;
    EXPECT_EQ(load_acquire(FullScreenRequest), c.request_after) << c.name;
    EXPECT_EQ(ReshapePending, c.reshape_pending_after) << c.name;
    EXPECT_EQ(DisplayBusy, c.busy) << c.name;
    EXPECT_TRUE(testkit::message_boxes_shown().empty()) << c.name;
    if (!c.busy && !c.ring_empty) {
      EXPECT_EQ(load_acquire(FrameRing[0].state), FRAME_SHOWN) << c.name;
      EXPECT_EQ(PresentedFrameOrder, 1) << c.name;
    }
    TearDown();
  }
}

TEST_F(Presentation, TheSameFrameIsDrawnOnceAndARepaintReusesItsTexture) {
  ring_with_frame(640, 400, 1);
  display_callback();
  Calls.clear();
  display_callback();
  EXPECT_TRUE(Calls.empty()) << "nothing new:\n" << gl_recorder::listing();

  RedrawRequest = 1;  // the window was exposed or reshaped
  display_callback();
  EXPECT_EQ(window_lines(), (std::vector<std::string>{"vertex_pointer 0,0 640,400",
                                                      "swap_buffers"}));
  EXPECT_EQ(RedrawRequest, 0);

  // A discarded frame still moves LatestFrameOrder: one repaint, the same texture.
  Calls.clear();
  store_release(LatestFrameOrder, 2);
  display_callback();
  EXPECT_EQ(gl_recorder::count("tex_image_2d"), 0) << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("swap_buffers"), 1) << gl_recorder::listing();
  EXPECT_EQ(PresentedFrameOrder, 2);
}

TEST_F(Presentation, ANewerFrameOfTheSameSizeGoesIntoTheSameTextureAndFreesTheOlderSlot) {
  ring_with_frame(640, 400, 1);
  display_callback();
  const int32_t image = SoftwareScreenHardwareFrame;
  testkit::frame_slot_place(1, 640, 400, 2, FRAME_READY);
  Calls.clear();
  display_callback();
  // Placed whole, the frame says no rows against the one before: all rows go up, in place.
  EXPECT_EQ(gl_recorder::count("delete_textures"), 0) << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("gen_textures"), 0) << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("tex_image_2d"), 0) << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("tex_sub_image_2d 0,0 640x400"), 1) << gl_recorder::listing();
  EXPECT_EQ(load_acquire(FrameRing[0].state), FRAME_FREE);
  EXPECT_EQ(load_acquire(FrameRing[1].state), FRAME_SHOWN);
  EXPECT_EQ(SoftwareScreenHardwareFrame, image);
  EXPECT_EQ(SoftwareTextureOrder, 2);
}

// What goes up when a newer frame is presented over the texture that holds frame 1: only the
// rows the frame says differ, when it says so against frame 1; otherwise everything, and a
// new texture when the size changed or the last upload failed.
TEST_F(Presentation, ANewerFrameUploadsOnlyTheRowsItChanged) {
  struct Case {
    const char* name;
    int32_t width, height;
    FrameRowsSince since[2];  // of the new frame (order 3)
    int32_t fail_row_uploads;
    std::vector<std::string> uploads;
  } cases[] = {
      {"one text row changed against the frame shown", 640, 400, {{1, 32, 47}, {0, 1, 0}}, 0,
       {"tex_sub_image_2d 0,32 640x16"}},
      {"rows known against an older frame still in the history", 640, 400,
       {{2, 0, 15}, {1, 16, 47}}, 0, {"tex_sub_image_2d 0,16 640x32"}},
      {"nothing changed against the frame shown: nothing goes up", 640, 400,
       {{1, 1, 0}, {0, 1, 0}}, 0, {}},
      {"no rows known against the frame shown: all rows", 640, 400, {{2, 0, 15}, {0, 1, 0}}, 0,
       {"tex_sub_image_2d 0,0 640x400"}},
      {"a new size: a new texture from the whole frame", 640, 480, {{1, 0, 15}, {0, 1, 0}}, 0,
       {"tex_image_2d 640x480 0x80E1"}},
      {"the row upload fails: a new texture from the whole frame at once", 640, 400,
       {{1, 32, 47}, {0, 1, 0}}, 1, {"tex_sub_image_2d 0,32 640x16", "tex_image_2d 640x400 0x80E1"}},
  };
  for (const Case& c : cases) {
    SetUp();
    ring_with_frame(640, 400, 1);
    display_callback();
    testkit::frame_slot_place(1, c.width, c.height, 3, FRAME_READY);
    FrameRing[1].since[0] = c.since[0];
    FrameRing[1].since[1] = c.since[1];
    gl_recorder::FailRowUploads = c.fail_row_uploads;
    Calls.clear();
    display_callback();
    std::vector<std::string> uploads;
    for (const std::string& line : Calls)
      if (line.rfind("tex_image_2d", 0) == 0 || line.rfind("tex_sub_image_2d", 0) == 0)
        uploads.push_back(line);
    EXPECT_EQ(uploads, c.uploads) << c.name << "\n" << gl_recorder::listing();
    EXPECT_EQ(SoftwareTextureOrder, 3) << c.name;
    EXPECT_EQ(gl_recorder::count("swap_buffers"), 1) << c.name;
    TearDown();
  }
}

TEST_F(Presentation, AfterAFailedUploadTheNextFrameGoesUpWhole) {
  // The first texture cannot be made plainly: it is built with mipmaps, which rows cannot
  // be written into, so the next frame makes a whole texture again.
  gl_recorder::FailUploads = 1;
  ring_with_frame(640, 400, 1);
  display_callback();
  EXPECT_EQ(gl_recorder::count("build_2d_mipmaps 640x400"), 1) << gl_recorder::listing();
  gl_recorder::FailUploads = 0;
  testkit::frame_slot_place(1, 640, 400, 2, FRAME_READY);
  FrameRing[1].since[0] = {1, 0, 15};
  Calls.clear();
  display_callback();
  EXPECT_EQ(gl_recorder::count("tex_sub_image_2d"), 0) << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("tex_image_2d 640x400"), 1) << gl_recorder::listing();

  // A failed row upload leaves the texture whole again at once, and the frame after it
  // goes back to rows.
  gl_recorder::FailRowUploads = 1;
  testkit::frame_slot_place(2, 640, 400, 3, FRAME_READY);
  FrameRing[2].since[0] = {2, 16, 31};
  Calls.clear();
  display_callback();
  EXPECT_EQ(gl_recorder::count("tex_image_2d 640x400"), 1) << gl_recorder::listing();
  gl_recorder::FailRowUploads = 0;
  testkit::frame_slot_place(0, 640, 400, 4, FRAME_READY);
  FrameRing[0].since[0] = {3, 16, 31};
  Calls.clear();
  display_callback();
  EXPECT_EQ(gl_recorder::count("tex_image_2d"), 0) << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("tex_sub_image_2d 0,16 640x16"), 1) << gl_recorder::listing();
}

// A frame the producer publishes while the window draws is news for the next pass: what counts
// as presented is the order the pass drew, not the order when it ended.
TEST_F(Presentation, AFramePublishedDuringTheDrawIsDrawnByTheNextPass) {
  ring_with_frame(640, 400, 1);
  store_release(LatestFrameOrder, 1);
  Gl.draw_arrays = [](GlEnum, int32_t, int32_t) {
    if (load_acquire(LatestFrameOrder) == 1) {
      testkit::frame_slot_place(1, 640, 400, 2, FRAME_READY);
      store_release(LatestFrameOrder, 2);
    }
  };
  display_callback();
  EXPECT_EQ(PresentedFrameOrder, 1);
  Calls.clear();
  display_callback();
  EXPECT_EQ(gl_recorder::count("tex_sub_image_2d") + gl_recorder::count("tex_image_2d"), 1)
      << gl_recorder::listing();
  EXPECT_EQ(gl_recorder::count("swap_buffers"), 1) << gl_recorder::listing();
  EXPECT_EQ(PresentedFrameOrder, 2);
}

// The frame timer asks for a pass only when there is news; an Alt+Enter request is news even
// when no frame is coming. A frame order that moved on without a newer frame in the ring (the
// producer discarded frames of an unchanged page) is not news: it counts as presented, so an
// idle window is not drawn again.
TEST_F(Presentation, TheFrameTimerSeesNewFramesRedrawsAndFullScreenRequests) {
  struct Case {
    const char* name;
    int32_t redraw;
    int64_t latest, presented;
    int32_t request;
    int64_t ready_order;  // a ready frame of this order beside the shown one of order 5; 0 none
    bool news;
    int64_t presented_after;
  } cases[] = {
      {"nothing new", 0, 5, 5, -1, 0, false, 5},
      {"a newer frame", 0, 6, 5, -1, 6, true, 5},
      {"frames discarded, none newer", 0, 7, 5, -1, 0, false, 7},
      {"only an older frame ready", 0, 7, 5, -1, 4, false, 7},
      {"a redraw request", 1, 5, 5, -1, 0, true, 5},
      {"full screen requested", 0, 5, 5, 2, 0, true, 5},
      {"leaving full screen requested", 0, 5, 5, 0, 0, true, 5},
  };
  for (const Case& c : cases) {
    frame_ring_reset();
    testkit::frame_slot_place(0, 640, 400, 5, FRAME_SHOWN);
    if (c.ready_order != 0) testkit::frame_slot_place(1, 640, 400, c.ready_order, FRAME_READY);
    RedrawRequest = c.redraw;
    store_release(LatestFrameOrder, c.latest);
    PresentedFrameOrder = c.presented;
    store_release(FullScreenRequest, c.request);
    EXPECT_EQ(display_has_news(), c.news) << c.name;
    EXPECT_EQ(PresentedFrameOrder, c.presented_after) << c.name;
  }
}

}  // namespace
