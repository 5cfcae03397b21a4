// labels: window
// The dialogue in the real window, looked at as a person would: screenshots of the window on a
// virtual X server, read back into characters with the 8x16 glyphs, show the screens the
// headless transcripts show; the cursor blinks where INPUT waits; Alt+Enter fills the screen
// in each of its modes and comes back to a 640x400 window; a window resized from outside
// comes back with its picture; Pause freezes the picture until the next key.
#include "runtime/screen/fonts.h"
#include "tools/testkit/dialogue_screens.h"
#include "tools/testkit/frame_cells.h"
#include "tools/testkit/golden.h"
#include "tools/testkit/xvfb.h"
#include "tools/testkit/xvfb_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace testkit;

namespace {

constexpr int32_t FONT_8X16 = 16;
constexpr int32_t COLUMNS = 80, ROWS = 25;
constexpr int32_t FRAME_WIDTH = 640, FRAME_HEIGHT = 400;
constexpr int PICTURE_MS = 20000;  // generous: a loaded machine, a sanitizer build
constexpr int POLL_MS = 50;

// Where the frame lands in the window, and whether it is filtered linearly.
struct Placement {
  int window_width, window_height;
  int x0, y0, width, height;  // the window pixels that show the frame
  bool smooth;
};
constexpr Placement WINDOWED = {640, 400, 0, 0, 640, 400, false};
// On the fixture's 1024x768 screen. Stretched: 1.6 x 1.92 window pixels per frame pixel.
// With the aspect ratio kept (1.6 against the screen's 1.33): 1024 / 1.6 = 640 rows from
// 768 / 2 - 640 / 2 = 64, black bars above and below.
constexpr Placement STRETCHED = {1024, 768, 0, 0, 1024, 768, false};
constexpr Placement STRETCHED_SMOOTH = {1024, 768, 0, 0, 1024, 768, true};
constexpr Placement ASPECT_KEPT = {1024, 768, 0, 64, 1024, 640, false};
constexpr Placement ASPECT_KEPT_SMOOTH = {1024, 768, 0, 64, 1024, 640, true};

// A frame pixel's place inside the window pixels that show it, along one axis: 0 at its
// leading edge, 1 at its trailing edge.
double place_in_pixel(int window_pixel, int origin, int size, int count, int i) {
  return (window_pixel - origin + 0.5) * count / size - i;
}

// The window pixel, among those on the screen, whose centre lies nearest the middle of frame
// pixel i (count frame pixels over size window pixels from origin), clear of the edges where
// the renderer's rounding decides; -1 when there is none.
int sample_at(int i, int origin, int size, int count, int visible_from, int visible_to) {
  const double scale = double(size) / count;
  int best = -1;
  double best_distance = 1;
  const int from = origin + int(std::floor(i * scale)) - 1;
  const int to = origin + int(std::ceil((i + 1) * scale)) + 1;
  for (int w = std::max(from, visible_from); w <= to && w < visible_to; ++w) {
    const double t = place_in_pixel(w, origin, size, count, i);
    if (t < 0.05 || t > 0.95) continue;
    if (std::abs(t - 0.5) < best_distance) best = w, best_distance = std::abs(t - 0.5);
  }
  return best;
}

// The frame read back out of a shot through the placement, one window pixel per frame pixel;
// empty when some frame pixel has no window pixel on the screen.
std::vector<uint32_t> frame_scaled_back(const WindowShot& shot, const Placement& p) {
  std::vector<int> xs(FRAME_WIDTH), ys(FRAME_HEIGHT);
  for (int x = 0; x < FRAME_WIDTH; ++x)
    if ((xs[size_t(x)] = sample_at(x, p.x0, p.width, FRAME_WIDTH, shot.left, shot.right)) < 0)
      return {};
  for (int y = 0; y < FRAME_HEIGHT; ++y)
    if ((ys[size_t(y)] = sample_at(y, p.y0, p.height, FRAME_HEIGHT, shot.top, shot.bottom)) < 0)
      return {};
  std::vector<uint32_t> frame(size_t(FRAME_WIDTH) * FRAME_HEIGHT);
  for (int y = 0; y < FRAME_HEIGHT; ++y)
    for (int x = 0; x < FRAME_WIDTH; ++x)
      frame[size_t(y) * FRAME_WIDTH + size_t(x)] =
          shot.pixels[size_t(ys[size_t(y)]) * size_t(shot.width) + size_t(xs[size_t(x)])];
  return frame;
}

bool shot_fits(const WindowShot& shot, const Placement& p) {
  return !shot.pixels.empty() && shot.width == p.window_width && shot.height == p.window_height;
}

// The text screen a shot shows, read with the 8x16 glyphs; cells no glyph explains read as
// code 0 with attribute FF. The cursor fields name the last cell a cursor was seen on.
struct ScreenSeen {
  bool read = false;  // the window had the placement's size and every frame pixel was seen
  GoldenScreen screen;
  int cursors = 0;  // cells with a cursor
};

ScreenSeen screen_read(const WindowShot& shot, const Placement& p) {
  ScreenSeen seen;
  if (!shot_fits(shot, p)) return seen;
  const std::vector<uint32_t> frame = frame_scaled_back(shot, p);
  if (frame.empty()) return seen;
  const std::vector<FrameCell> cells =
      frame_cells_decode(frame.data(), FRAME_WIDTH, FRAME_HEIGHT, FONT_8X16);
  if (cells.size() != size_t(COLUMNS) * ROWS) return seen;
  seen.read = true;
  seen.screen.width = COLUMNS;
  seen.screen.height = ROWS;
  for (size_t i = 0; i < cells.size(); ++i) {
    seen.screen.characters.push_back(cells[i].matched ? cells[i].code : 0);
    seen.screen.attributes.push_back(cells[i].matched ? cells[i].attribute : 0xFF);
    if (cells[i].cursor) {
      ++seen.cursors;
      seen.screen.cursor_column = int(i % COLUMNS) + 1;
      seen.screen.cursor_row = int(i / COLUMNS) + 1;
    }
  }
  return seen;
}

// Characters and attributes only: the cursor blinks, and is looked at on its own.
std::string screen_diff(const GoldenScreen& expected, const ScreenSeen& seen) {
  if (!seen.read) return "the window could not be read at the size the picture needs";
  GoldenScreen actual = seen.screen;
  actual.cursor_column = actual.cursor_row = 0;
  return golden_diff(expected, actual);
}

GoldenScreen golden_of(const std::string& text) {
  GoldenScreen screen;
  std::string error;
  EXPECT_TRUE(golden_parse(text, screen, error)) << error;
  return screen;
}

struct Cell {
  int column, row;  // 1-based; 0 for none
};

// How far a shot is from the expected picture: every window pixel on the screen against the
// frame painted from the golden screen. Inside the placement, nearest filtering shows the
// frame pixel whose block holds the window pixel (pixels at a block's edge, where rounding
// decides, are skipped), and linear filtering a colour between those of the four frame
// pixels around it; outside it the window is black. The cursor's cell blinks and is skipped.
struct PictureCheck {
  long wrong = 0;
  long blended = 0;  // pixels of none of their frame pixels' colours: the filter mixed them
  std::string first;
};

PictureCheck picture_check(const WindowShot& shot, const Placement& p,
                           const std::vector<uint32_t>& frame, Cell cursor) {
  PictureCheck check;
  auto frame_at = [&](int x, int y) { return frame[size_t(y) * FRAME_WIDTH + size_t(x)] & 0xFFFFFF; };
  auto in_cursor = [&](int x, int y) {
    return x / 8 == cursor.column - 1 && y / 16 == cursor.row - 1;
  };
  auto wrong = [&](int wx, int wy, uint32_t got, const std::string& wanted) {
    if (check.wrong++ == 0) {
      char text[160];
      std::snprintf(text, sizeof text, "window pixel (%d, %d) is %06X, expected %s", wx, wy,
                    got, wanted.c_str());
      check.first = text;
    }
  };
  for (int wy = shot.top; wy < shot.bottom; ++wy)
    for (int wx = shot.left; wx < shot.right; ++wx) {
      const uint32_t got = shot.pixels[size_t(wy) * size_t(shot.width) + size_t(wx)] & 0xFFFFFF;
      if (wx < p.x0 || wx >= p.x0 + p.width || wy < p.y0 || wy >= p.y0 + p.height) {
        if (got != 0) wrong(wx, wy, got, "black outside the picture");
        continue;
      }
      const double u = (wx - p.x0 + 0.5) * FRAME_WIDTH / p.width;
      const double v = (wy - p.y0 + 0.5) * FRAME_HEIGHT / p.height;
      if (!p.smooth) {
        const double fu = u - std::floor(u), fv = v - std::floor(v);
        if (fu < 0.05 || fu > 0.95 || fv < 0.05 || fv > 0.95) continue;
        const int x = int(u), y = int(v);
        if (in_cursor(x, y)) continue;
        if (got != frame_at(x, y)) {
          char wanted[64];
          std::snprintf(wanted, sizeof wanted, "%06X of frame pixel (%d, %d)", frame_at(x, y), x, y);
          wrong(wx, wy, got, wanted);
        }
        continue;
      }
      const int x0 = int(std::floor(u - 0.5)), y0 = int(std::floor(v - 0.5));
      const int xs[2] = {std::max(x0, 0), std::min(x0 + 1, FRAME_WIDTH - 1)};
      const int ys[2] = {std::max(y0, 0), std::min(y0 + 1, FRAME_HEIGHT - 1)};
      bool near_cursor = false, one_of_them = false;
      uint32_t low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
      for (int y : ys)
        for (int x : xs) {
          near_cursor = near_cursor || in_cursor(x, y);
          const uint32_t c = frame_at(x, y);
          one_of_them = one_of_them || c == got;
          for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], c >> (8 * k) & 0xFF);
            high[k] = std::max(high[k], c >> (8 * k) & 0xFF);
          }
        }
      if (near_cursor) continue;
      if (!one_of_them) ++check.blended;
      // A filter's weights are rounded to a few bits: a little beyond the range is its error.
      for (int k = 0; k < 3; ++k) {
        const uint32_t channel = got >> (8 * k) & 0xFF;
        if (channel + 3 < low[k] || channel > high[k] + 3) {
          wrong(wx, wy, got, "a mix of frame pixels (" + std::to_string(xs[0]) + ".." +
                                 std::to_string(xs[1]) + ", " + std::to_string(ys[0]) + ".." +
                                 std::to_string(ys[1]) + ")");
          break;
        }
      }
    }
  return check;
}

class WindowLook : public XvfbTest {
 protected:
  void SetUp() override {
    XvfbTest::SetUp();
    font_metrics_load();
    font_glyphs_load();
  }

  // Starts csillag and gives its window the keyboard. Without a window manager the window
  // stays where the window library put it, a pixel past the screen's top-left corner; it is
  // moved onto the screen, as a window manager would place it, so that all of it is seen.
  void start() {
    program_start();
    window = window_wait();
    ASSERT_NE(window, 0ul);
    ASSERT_TRUE(xdotool({"windowmove", id(), "0", "0"}));
    ASSERT_TRUE(xdotool({"windowfocus", id()}));
  }
  std::string id() const { return std::to_string(window); }
  WindowShot shot() { return window_shot(server.display, window); }
  bool type(const std::string& text) { return xdotool({"type", "--delay", "30", text}); }
  bool key(const std::string& keys) { return xdotool({"key", keys}); }
  std::string ended() {
    return child_running(program) ? "" : "\n(the program ended:\n" + child_stderr(program) + ")";
  }

  // Polls until the window, read through the placement, shows the golden screen; "" then,
  // else the last difference seen.
  std::string screen_wait(const std::string& golden_text, const Placement& p = WINDOWED) {
    const GoldenScreen expected = golden_of(golden_text);
    std::string diff;
    const long long deadline = now_ms() + PICTURE_MS;
    do {
      diff = screen_diff(expected, screen_read(shot(), p));
      if (diff.empty()) return diff;
      sleep_ms(POLL_MS);
    } while (now_ms() < deadline);
    return diff + ended();
  }

  // Polls until the window has the placement's size at the screen's top-left corner and every
  // pixel of it agrees with the screen painted from the golden text; "" then, else what was
  // wrong the last time.
  std::string picture_wait(const std::string& golden_text, const Placement& p, Cell cursor) {
    const GoldenScreen golden = golden_of(golden_text);
    const std::vector<uint32_t> frame = frame_paint(golden.characters.data(),
                                                    golden.attributes.data(), COLUMNS, ROWS, FONT_8X16);
    std::string failure;
    const long long deadline = now_ms() + PICTURE_MS;
    do {
      const WindowShot s = shot();
      if (!shot_fits(s, p) || s.x != 0 || s.y != 0) {
        failure = "the window is " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                  " at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
      } else {
        const PictureCheck check = picture_check(s, p, frame, cursor);
        if (check.wrong == 0 && (check.blended > 0) == p.smooth) return "";
        failure = check.wrong != 0 ? std::to_string(check.wrong) + " pixels wrong; " + check.first
                  : p.smooth       ? "no pixel mixes its neighbours' colours"
                                   : std::to_string(check.blended) + " pixels of mixed colours";
      }
      sleep_ms(POLL_MS);
    } while (now_ms() < deadline);
    return failure + ended();
  }

  // Polls until the picture has not changed for still_ms, a span over which the cursor blinks
  // a few times; false when it kept changing. The picture is left in `picture`.
  bool picture_stands_still(int still_ms, std::vector<uint32_t>& picture) {
    picture = shot().pixels;
    long long since = now_ms();
    const long long deadline = since + PICTURE_MS;
    while (now_ms() < deadline) {
      sleep_ms(POLL_MS);
      std::vector<uint32_t> now = shot().pixels;
      if (now != picture) {
        picture = now;
        since = now_ms();
      } else if (now_ms() - since >= still_ms) {
        return true;
      }
    }
    return false;
  }

  bool picture_changes_from(const std::vector<uint32_t>& picture) {
    const long long deadline = now_ms() + PICTURE_MS;
    while (now_ms() < deadline) {
      if (shot().pixels != picture) return true;
      sleep_ms(POLL_MS);
    }
    return false;
  }

  unsigned long window = 0;
};

// The column just after what INPUT has been typed on the name question.
int name_input_column(const std::string& typed) {
  return int(DIALOGUE_NAME_PROMPT.size() + typed.size()) + 1;
}

TEST_F(WindowLook, TypedDialogueShowsTheHeadlessTranscriptsScreens) {
  start();
  const std::vector<std::string> asked = {DIALOGUE_NAME_PROMPT + "Peter", "Udvozlom Peter",
                                          DIALOGUE_COUNT_PROMPT + "3", "***", DIALOGUE_AGAIN};
  ASSERT_EQ(screen_wait(dialogue_screen({DIALOGUE_NAME_PROMPT})), "") << "the first question";

  ASSERT_TRUE(type("Peter"));
  ASSERT_TRUE(key("Return"));
  ASSERT_TRUE(type("3"));
  ASSERT_TRUE(key("Return"));
  std::vector<std::string> lines = asked;
  lines.push_back("? ");
  EXPECT_EQ(screen_wait(dialogue_screen(lines)), "") << "after the greeting and the stars";

  ASSERT_TRUE(type("n"));
  ASSERT_TRUE(key("Return"));
  lines = asked;
  lines.push_back("? n");
  lines.push_back(DIALOGUE_FAREWELL);
  EXPECT_EQ(screen_wait(dialogue_final_screen(lines)), "") << "at the final prompt";
}

// The cursor blinks (its phase turns about every quarter second), so shots over a while
// show it both on and off, and never anywhere but where INPUT waits.
TEST_F(WindowLook, CursorBlinksWhereInputWaits) {
  start();
  ASSERT_TRUE(type("Pe"));
  const std::string typed = dialogue_screen({DIALOGUE_NAME_PROMPT + "Pe"});
  ASSERT_EQ(screen_wait(typed), "");
  const GoldenScreen expected = golden_of(typed);
  const int column = name_input_column("Pe");

  int on = 0, off = 0;
  std::string elsewhere;
  const long long deadline = now_ms() + PICTURE_MS;
  while ((on == 0 || off == 0) && elsewhere.empty() && now_ms() < deadline) {
    const ScreenSeen seen = screen_read(shot(), WINDOWED);
    ASSERT_EQ(screen_diff(expected, seen), "") << "the screen under the cursor";
    if (seen.cursors == 0) {
      ++off;
    } else if (seen.cursors == 1 && seen.screen.cursor_column == column &&
               seen.screen.cursor_row == 1) {
      ++on;
    } else if (on > 0) {
      // Before the cursor is first seen in its place, a shot may still show the frame that
      // caught the echo written and the cursor not yet moved on; the next frame mends that.
      elsewhere = std::to_string(seen.cursors) + " cursors, one at column " +
                  std::to_string(seen.screen.cursor_column) + " row " +
                  std::to_string(seen.screen.cursor_row);
    }
    sleep_ms(100);
  }
  EXPECT_EQ(elsewhere, "");
  EXPECT_GT(on, 0) << "the cursor never showed at column " << column << " row 1";
  EXPECT_GT(off, 0) << "the cursor never blinked off";
}

// Alt+Enter from a window: stretched, stretched and smooth, aspect ratio kept, the same
// smooth, and back to the window, each time the whole screen's picture.
TEST_F(WindowLook, AltEnterCyclesTheFullScreenModesBackToTheWindow) {
  start();
  const std::string question = dialogue_screen({DIALOGUE_NAME_PROMPT});
  ASSERT_EQ(screen_wait(question), "");
  const Cell cursor = {name_input_column(""), 1};
  ASSERT_EQ(picture_wait(question, WINDOWED, cursor), "") << "before Alt+Enter";
  struct Step {
    const char* what;
    Placement placement;
  } steps[] = {
      {"full screen, stretched", STRETCHED},
      {"full screen, stretched and smooth", STRETCHED_SMOOTH},
      {"full screen, aspect ratio kept", ASPECT_KEPT},
      {"full screen, aspect ratio kept and smooth", ASPECT_KEPT_SMOOTH},
      {"windowed again", WINDOWED},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(key("alt+Return"));
    EXPECT_EQ(picture_wait(question, step.placement, cursor), "") << step.what;
    // Read back into characters where every frame pixel shows unmixed.
    if (!step.placement.smooth) {
      EXPECT_EQ(screen_wait(question, step.placement), "") << step.what;
    }
  }
}

TEST_F(WindowLook, WindowResizedFromOutsideComesBackWithItsPicture) {
  start();
  const std::string question = dialogue_screen({DIALOGUE_NAME_PROMPT});
  ASSERT_EQ(screen_wait(question), "");
  // The server has resized the window when xdotool returns; the picture that follows is
  // the program's answer.
  ASSERT_TRUE(xdotool({"windowsize", id(), "800", "600"}));
  EXPECT_EQ(picture_wait(question, WINDOWED, {name_input_column(""), 1}), "");
  EXPECT_EQ(screen_wait(question), "");
}

// While paused the frames go on (the cursor blinks in them) but the window keeps its last
// picture. The key that ends the pause is consumed: its letter never reaches INPUT.
TEST_F(WindowLook, PauseFreezesThePictureUntilTheNextKey) {
  start();
  ASSERT_TRUE(type("Al"));
  const std::string typed = dialogue_screen({DIALOGUE_NAME_PROMPT + "Al"});
  ASSERT_EQ(screen_wait(typed), "");

  ASSERT_TRUE(key("Pause"));
  std::vector<uint32_t> frozen;
  ASSERT_TRUE(picture_stands_still(1500, frozen)) << "the picture kept changing while paused";
  EXPECT_EQ(screen_diff(golden_of(typed), screen_read(shot(), WINDOWED)), "")
      << "the picture kept while paused";

  ASSERT_TRUE(type("x"));
  EXPECT_TRUE(picture_changes_from(frozen)) << "the picture stayed frozen after the pause";
  ASSERT_TRUE(type("yz"));
  ASSERT_TRUE(key("Return"));
  EXPECT_EQ(screen_wait(dialogue_screen({DIALOGUE_NAME_PROMPT + "Alyz", "Udvozlom Alyz",
                                         DIALOGUE_COUNT_PROMPT})),
            "")
      << "after the pause";
}

}  // namespace
