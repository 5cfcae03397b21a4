// Key to glyph in the real window: the time from a key press reaching the X server (XTest,
// as a keyboard would) to the buffer swap of the first frame that shows its echo, over 200
// keys. A child runs the whole run-time with its window on a private Xvfb and an INPUT that
// never ends; the keys alternate between "x" and Backspace, so every key changes the first
// cell of the screen, and the child reports the moment of each swap that shows the cell
// changed. Counters: p50_ms, p95_ms, max_ms; and, as the baseline of the same run, the frame
// period the picture is paced by (frame_period_ms: p50 should stay within it).
#include "bench/latency.h"
#include "runtime/display/frame_ring.h"
#include "runtime/display/gl_calls.h"
#include "runtime/frame/frame.h"
#include "runtime/input/input.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/xvfb.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t KEYS = 200;
constexpr int32_t FRAME_PERIOD_MS = 33;  // the main loop's frame opportunities
constexpr int ECHO_WAIT_MS = 5000;       // a key whose echo never shows ends the run

// ---- The child: the run-time with its window --------------------------------------------

int ReportFd = -1;
void (*SwapReal)() = nullptr;
int LastCellState = 0;

// Whether the first cell of the frame on the window shows a glyph: any pixel of its upper
// twelve rows (above the cursor's lines) other than the cell's top-left pixel.
int first_cell_state() {
  for (const SoftwareFrame& f : FrameRing) {
    if (load_acquire(f.state) != FRAME_SHOWN || f.pixels == nullptr || f.width < 8) continue;
    const uint32_t background = f.pixels[0];
    for (int32_t y = 0; y < 12; ++y)
      for (int32_t x = 0; x < 8; ++x)
        if (f.pixels[y * f.width + x] != background) return 1;
    return 0;
  }
  return LastCellState;
}

void swap_timed() {
  SwapReal();
  int state = first_cell_state();
  if (state == LastCellState) return;
  LastCellState = state;
  int64_t at = now_ns();
  if (write(ReportFd, &at, sizeof at) != sizeof at) _exit(3);
}

void input_for_ever(int32_t) {
  BasicString* answer = string_new(0, 0);
  for (;;) {
    InputVariableTable[1] = answer;
    InputTypeTable[1] = INPUT_STRING;
    input_statement(1, 1);
  }
}

[[noreturn]] void child_run(const std::string& display, int report_fd) {
  setenv("DISPLAY", display.c_str(), 1);
  ReportFd = report_fd;
  SwapReal = Gl.swap_buffers;
  Gl.swap_buffers = swap_timed;
  char name[] = "key_glyph";
  char* argv[] = {name, nullptr};
  startup_main(1, argv, input_for_ever);
}

// ---- The bench side -----------------------------------------------------------------------

// Milliseconds from now_ns() = sent to the child's next report; -1 when none came in time.
double echo_wait(int fd, int64_t sent) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ECHO_WAIT_MS) <= 0) return -1;
  int64_t at = 0;
  if (read(fd, &at, sizeof at) != sizeof at) return -1;
  return double(at - sent) / 1e6;
}

void key_press(Display* x, KeyCode key) {
  XTestFakeKeyEvent(x, key, True, CurrentTime);
  XTestFakeKeyEvent(x, key, False, CurrentTime);
  XFlush(x);
}

void BM_KeyToGlyph(benchmark::State& state) {
  testkit::Xvfb server = testkit::xvfb_start();
  if (server.display.empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    child_run(server.display, fds[1]);
  }
  close(fds[1]);
  testkit::Child program;
  program.pid = pid;

  std::vector<double> latencies;
  unsigned long window = testkit::window_find(server.display, "Untitled", 20000);
  Display* x = XOpenDisplay(server.display.c_str());
  if (window == 0 || x == nullptr) {
    state.SkipWithError("no window");
  } else {
    XSetInputFocus(x, window, RevertToParent, CurrentTime);
    XSync(x, False);
    testkit::sleep_ms(500);  // the INPUT is waiting
    const KeyCode keys[2] = {XKeysymToKeycode(x, XK_x), XKeysymToKeycode(x, XK_BackSpace)};
    uint32_t jitter = 12345;
    for (auto _ : state) {
      for (int32_t i = 0; i < KEYS; ++i) {
        // Keys at every phase of the frame pacing, not locked to it.
        jitter = jitter * 1103515245u + 12345u;
        testkit::sleep_ms(int(jitter >> 16) % FRAME_PERIOD_MS + 5);
        int64_t sent = now_ns();
        key_press(x, keys[i % 2]);
        double ms = echo_wait(fds[0], sent);
        if (ms < 0) {
          state.SkipWithError("an echo did not show");
          break;
        }
        latencies.push_back(ms);
      }
    }
  }
  if (x != nullptr) XCloseDisplay(x);
  testkit::child_kill(program);
  close(fds[0]);
  testkit::xvfb_stop(server);
  if (latencies.empty()) return;
  state.counters["p50_ms"] = percentile(latencies, 0.50);
  state.counters["p95_ms"] = percentile(latencies, 0.95);
  state.counters["max_ms"] = percentile(latencies, 1.0);
  state.counters["frame_period_ms"] = FRAME_PERIOD_MS;
}
BENCHMARK(BM_KeyToGlyph)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
