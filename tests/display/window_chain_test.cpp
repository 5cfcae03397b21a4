// labels: window
// CHAIN in the window: the program is replaced by the one it names, whose window opens with
// the first program's screen (its text and colours) and the COMMON value, and takes keys.
#include "runtime/screen/fonts.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/testkit.h"
#include "tools/testkit/window_text.h"
#include "tools/testkit/xvfb_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int SHOWN_MS = 20000;  // generous: a loaded machine, a sanitizer build

class ChainInTheWindow : public testkit::XvfbTest {};

TEST_F(ChainInTheWindow, TheNextProgramsWindowCarriesTheScreenOnAndTakesKeys) {
  font_glyphs_load();  // for reading the screenshots
  font_metrics_load();
  program = testkit::child_start({testkit::tool_path("chain_first")}, {"DISPLAY=" + server.display}, true);
  ASSERT_GT(program.pid, 0);
  const unsigned long first = window_wait();
  ASSERT_NE(first, 0ul);
  window_prepare(first);
  std::vector<std::string> rows;
  ASSERT_TRUE(testkit::window_text_wait(server.display, first, "FIRST WINDOW", true, SHOWN_MS, &rows))
      << testkit::window_text_show(rows);
  ASSERT_TRUE(xdotool({"key", "x"}));

  // The first window goes with its process; the same process opens the next one (which
  // the server may give the same number).
  unsigned long second = 0;
  for (const long long end = testkit::now_ms() + SHOWN_MS; second == 0 && testkit::now_ms() < end;) {
    const unsigned long found = testkit::window_find(server.display, "Untitled", 100);
    if (found != 0 && testkit::window_text_wait(server.display, found, "SECOND: handed over", true, 100, &rows))
      second = found;
    else
      usleep(100000);
  }
  ASSERT_NE(second, 0ul) << "no window of the next program; stderr:\n"
                         << (child_running(program) ? "" : child_stderr(program)) << testkit::window_text_show(rows);
  window_prepare(second);
  EXPECT_EQ(rows[0].rfind("FIRST WINDOW", 0), 0u) << testkit::window_text_show(rows);
  ASSERT_TRUE(xdotool({"type", "abc"}));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  EXPECT_TRUE(testkit::window_text_wait(server.display, second, "TYPED abc", true, SHOWN_MS, &rows))
      << testkit::window_text_show(rows);
}

}  // namespace
