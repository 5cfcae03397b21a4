// The mouse queue as the window fills it: what each button, wheel, motion and raw-movement
// report appends, how a full ring drops its oldest entry, and what readers take.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/display/mouse_queue.h"
#include "runtime/util/shared_word.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A queue as start-up leaves it, with the pointer at (0, 0).
void queue_fresh() {
  // Reset keeps the position of entry 0, so zeroing it first is what puts the pointer at (0, 0).
  MouseQueue[0] = {};
  mouse_queue_reset();
}

// Every entry waiting, oldest first, taken as a reader would.
std::vector<MouseEntry> queue_drain() {
  std::vector<MouseEntry> entries;
  MouseEntry e;
  while (mouse_queue_take(&e)) entries.push_back(e);
  return entries;
}

// Comparing entries as text lets EXPECT_EQ check every field at once and print both sides readably
// when they differ.
std::string describe(const MouseEntry& e) {
  return "(" + std::to_string(e.x) + "," + std::to_string(e.y) + " b" + std::to_string(e.buttons) +
         " m" + std::to_string(e.movement_x) + "," + std::to_string(e.movement_y) + ")";
}
std::string describe(const std::vector<MouseEntry>& entries) {
  std::string out;
  for (const MouseEntry& e : entries) out += describe(e) + " ";
  return out;
}

// One report of the window, through the callback that receives it.
struct Report {
  // The meaning of a, b, c and d depends on kind. For BUTTON they are button, state, x, y. For
  // MOTION they are x, y. For WHEEL they are direction, x, y. For RAW they are dx, dy.
  enum Kind { BUTTON, MOTION, WHEEL, RAW } kind;
  int a, b, c, d;
};
Report button(int which, int state, int x, int y) { return {Report::BUTTON, which, state, x, y}; }
Report motion(int x, int y) { return {Report::MOTION, x, y, 0, 0}; }
Report wheel(int direction, int x, int y) { return {Report::WHEEL, direction, x, y, 0}; }
Report raw(int dx, int dy) { return {Report::RAW, dx, dy, 0, 0}; }

void report_send(const Report& r) {
  switch (r.kind) {
    case Report::BUTTON: on_mouse_button(r.a, r.b, r.c, r.d); break;
    case Report::MOTION: on_mouse_motion(r.a, r.b); break;
    // The wheel number is always 0 here; only the direction and position vary between cases.
    case Report::WHEEL: on_mouse_wheel(0, r.a, r.b, r.c); break;
    // Raw movement does not go through a window-library callback but through the platform event
    // path, with no further payload.
    case Report::RAW: window_platform_event({PLATFORM_WINDOW_RAW_MOTION, r.a, r.b, {}}); break;
  }
}

TEST(MouseQueue, ResetClearsButtonsAndMovementOfTheFirstEntryButKeepsItsPosition) {
  queue_fresh();
  // Three waiting entries, so the test can show that reset discards them as well as the read and
  // write positions.
  for (int i = 0; i < 3; ++i) mouse_queue_append({1, 2, 3, 4, 5});
  // Entry 0 is written directly as the current state, with buttons and movement set so their
  // clearing shows.
  MouseQueue[0] = {17, -3, MOUSE_RIGHT | MOUSE_LEFT, 9, -9};
  mouse_queue_reset();
  EXPECT_EQ(load_acquire(MouseQueueWrite), 0);
  EXPECT_EQ(load_acquire(MouseQueueRead), 0);
  EXPECT_EQ(describe(mouse_queue_newest()), "(17,-3 b0 m0,0)");
  EXPECT_TRUE(queue_drain().empty()) << "the current state is not a waiting entry";
}

TEST(MouseQueue, EachReportAppendsItsEntries) {
  struct Case {
    const char* name;
    std::vector<Report> reports;
    std::vector<MouseEntry> entries;  // everything appended, oldest first
  } cases[] = {
      {"wheel step up: the wheel-up button goes down and up",
       {wheel(1, 10, 20)},
       {{10, 20, MOUSE_WHEEL_UP, 0, 0}, {10, 20, 0, 0, 0}}},
      {"wheel step down",
       {wheel(-3, 5, 6)},
       {{5, 6, MOUSE_WHEEL_DOWN, 0, 0}, {5, 6, 0, 0, 0}}},
      {"wheel without a direction", {wheel(0, 5, 6)}, {}},
      {"wheel step while the left button is held keeps it",
       {button(GLUT_LEFT_BUTTON, GLUT_DOWN, 1, 1), wheel(1, 1, 1)},
       {{1, 1, MOUSE_LEFT, 0, 0},
        {1, 1, MOUSE_LEFT | MOUSE_WHEEL_UP, 0, 0},
        {1, 1, MOUSE_LEFT, 0, 0}}},
      {"right button held through motion",
       {button(GLUT_RIGHT_BUTTON, GLUT_DOWN, 3, 4), motion(7, 8), motion(9, 10)},
       {{3, 4, MOUSE_RIGHT, 0, 0},
        {7, 8, MOUSE_RIGHT, 0, 0},
        {7, 8, MOUSE_RIGHT, 0, 0},
        {9, 10, MOUSE_RIGHT, 0, 0},
        {9, 10, MOUSE_RIGHT, 0, 0}}},
      {"press and release",
       {button(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 3, 4), button(GLUT_MIDDLE_BUTTON, GLUT_UP, 5, 6)},
       {{3, 4, MOUSE_MIDDLE, 0, 0}, {5, 6, 0, 0, 0}}},
      {"release of a button already up leaves it up and the others held",
       {button(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0), button(GLUT_RIGHT_BUTTON, GLUT_UP, 1, 1),
        button(GLUT_RIGHT_BUTTON, GLUT_UP, 2, 2)},
       {{0, 0, MOUSE_LEFT, 0, 0}, {1, 1, MOUSE_LEFT, 0, 0}, {2, 2, MOUSE_LEFT, 0, 0}}},
      {"a second press of a held button keeps it held",
       {button(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0), button(GLUT_LEFT_BUTTON, GLUT_DOWN, 1, 1)},
       {{0, 0, MOUSE_LEFT, 0, 0}, {1, 1, MOUSE_LEFT, 0, 0}}},
      {"a button state that is neither press nor release", {button(GLUT_LEFT_BUTTON, 2, 1, 1)}, {}},
      {"raw movement: one entry with it, one without, at the newest place",
       {button(GLUT_LEFT_BUTTON, GLUT_DOWN, 30, 40), raw(-5, 7)},
       {{30, 40, MOUSE_LEFT, 0, 0}, {30, 40, MOUSE_LEFT, -5, 7}, {30, 40, MOUSE_LEFT, 0, 0}}},
      {"raw movement follows the newest motion",
       {motion(11, 12), raw(100, -100)},
       {{11, 12, 0, 0, 0}, {11, 12, 0, 0, 0}, {11, 12, 0, 100, -100}, {11, 12, 0, 0, 0}}},
      {"motion outside the window: negative, and beyond what an entry holds",
       {motion(-4, -40000), motion(40000, 32767)},
       {{-4, -32768, 0, 0, 0}, {-4, -32768, 0, 0, 0}, {32767, 32767, 0, 0, 0},
        {32767, 32767, 0, 0, 0}}},
      {"raw movement beyond what an entry holds",
       {raw(70000, -70000)},
       {{0, 0, 0, 32767, -32768}, {0, 0, 0, 0, 0}}},
  };
  // Each case starts from a fresh queue. The newest entry must equal the last one appended, or the
  // zeroed entry from queue_fresh when nothing was appended. For example, wheel(1, 10, 20) leaves
  // {10, 20, 0, 0, 0}, the release.
  for (const Case& c : cases) {
    queue_fresh();
    for (const Report& r : c.reports) report_send(r);
    EXPECT_EQ(describe(queue_drain()), describe(c.entries)) << c.name;
    MouseEntry newest = c.entries.empty() ? MouseEntry{} : c.entries.back();
    EXPECT_EQ(describe(mouse_queue_newest()), describe(newest)) << c.name;
  }
  // The queue is global, so each test ends by resetting it for whichever test runs next.
  queue_fresh();
}

TEST(MouseQueue, WindowButtonsMapToTheirBits) {
  struct Case {
    int window_button;
    int32_t bit;
  } cases[] = {
      {0, MOUSE_LEFT}, {1, MOUSE_MIDDLE}, {2, MOUSE_RIGHT}, {4, MOUSE_WHEEL_UP},
      {5, MOUSE_WHEEL_DOWN},
      // Unknown buttons count as the left one.
      {3, MOUSE_LEFT}, {6, MOUSE_LEFT}, {-1, MOUSE_LEFT}, {1000, MOUSE_LEFT},
  };
  for (const Case& c : cases) {
    queue_fresh();
    // The press sets exactly one bit, and the matching release must clear it again, including for
    // buttons that fall back to the left bit.
    on_mouse_button(c.window_button, GLUT_DOWN, 0, 0);
    EXPECT_EQ(mouse_queue_newest().buttons, c.bit) << "button " << c.window_button << " down";
    on_mouse_button(c.window_button, GLUT_UP, 0, 0);
    EXPECT_EQ(mouse_queue_newest().buttons, 0) << "button " << c.window_button << " up";
  }
  queue_fresh();
}

TEST(MouseQueue, FullRingDropsTheOldestEntryAtEveryAppend) {
  queue_fresh();
  // The entries carry their append number, so the survivors can be named.
  const int32_t appends = 2 * MOUSE_QUEUE_SIZE + 5;
  for (int32_t k = 1; k <= appends; ++k) {
    mouse_queue_append({0, 0, k, 0, 0});
    // The ring holds at most MOUSE_QUEUE_SIZE - 1 waiting entries. Appends 1 to SIZE - 1 drop
    // nothing, append SIZE drops the first entry (dropped = 1), and every later append drops one
    // more. The read position is that count reduced by the mask.
    int32_t dropped = k < MOUSE_QUEUE_SIZE ? 0 : k - MOUSE_QUEUE_SIZE + 1;
    ASSERT_EQ(load_acquire(MouseQueueRead), dropped & MOUSE_QUEUE_MASK) << "append " << k;
    ASSERT_EQ(load_acquire(MouseQueueWrite), k & MOUSE_QUEUE_MASK) << "append " << k;
  }
  std::vector<MouseEntry> left = queue_drain();
  ASSERT_EQ(left.size(), size_t(MOUSE_QUEUE_SIZE - 1));
  // With appends = 2 * SIZE + 5, the SIZE - 1 survivors run from SIZE + 7 up to 2 * SIZE + 5. That
  // gives first_left = appends - (SIZE - 1) + 1.
  const int32_t first_left = appends - (MOUSE_QUEUE_SIZE - 1) + 1;
  for (size_t i = 0; i < left.size(); ++i)
    ASSERT_EQ(left[i].buttons, first_left + int32_t(i)) << "entry " << i;
  EXPECT_EQ(mouse_queue_newest().buttons, appends);
  queue_fresh();
}

// The reader copies the oldest waiting entry of a full ring; before it claims the entry the
// window appends twice, which drops that entry and the next and writes over the first.
TEST(MouseQueue, ReaderSkipsAnEntryDroppedWhileItCopied) {
  queue_fresh();
  for (int32_t k = 1; k < MOUSE_QUEUE_SIZE; ++k) mouse_queue_append({0, 0, k, 0, 0});
  ASSERT_EQ(load_acquire(MouseQueueRead), 0) << "full, nothing dropped yet";
  // The hook runs inside mouse_queue_take, after the copy and before the claim. It clears itself
  // first so that its two appends happen only once, even if the take copies again.
  store_relaxed(MouseQueueTakeBetween, +[] {
    store_relaxed(MouseQueueTakeBetween, nullptr);
    mouse_queue_append({0, 0, MOUSE_QUEUE_SIZE, 0, 0});
    mouse_queue_append({0, 0, MOUSE_QUEUE_SIZE + 1, 0, 0});
  });
  MouseEntry e{};
  ASSERT_TRUE(mouse_queue_take(&e));
  store_relaxed(MouseQueueTakeBetween, nullptr);
  // The first append drops entry 1 and the second drops entry 2, moving the read position to 2.
  // The take then returns entry 3 and leaves the read position at 3.
  EXPECT_EQ(e.buttons, 3) << "entries 1 and 2 were dropped; 1 is not returned from the copy";
  EXPECT_EQ(load_acquire(MouseQueueRead), 3);
  queue_fresh();
}

TEST(MouseQueue, ReaderTakesInOrderAndLeavesTheNewestInPlace) {
  queue_fresh();
  // Every field is -1 so that any write by a failed take would show in the comparison.
  MouseEntry untouched{-1, -1, -1, -1, -1};
  MouseEntry e = untouched;
  EXPECT_FALSE(mouse_queue_take(&e));
  EXPECT_EQ(describe(e), describe(untouched)) << "nothing waits in a fresh queue";

  // Appends and takes are interleaved to show that a take returns the oldest waiting entry even
  // when a newer one arrives between takes.
  mouse_queue_append({1, 0, 0, 0, 0});
  mouse_queue_append({2, 0, 0, 0, 0});
  ASSERT_TRUE(mouse_queue_take(&e));
  EXPECT_EQ(e.x, 1);
  mouse_queue_append({3, 0, 0, 0, 0});
  ASSERT_TRUE(mouse_queue_take(&e));
  EXPECT_EQ(e.x, 2);
  ASSERT_TRUE(mouse_queue_take(&e));
  EXPECT_EQ(e.x, 3);
  e = untouched;
  EXPECT_FALSE(mouse_queue_take(&e));
  EXPECT_EQ(describe(e), describe(untouched));
  // The newest entry stays readable after the last take, because taking only advances the read
  // position.
  EXPECT_EQ(mouse_queue_newest().x, 3) << "taking does not change the current state";
  queue_fresh();
}

}  // namespace
