// labels: window
// Copy and paste through the real window on a virtual X server, as a person would use them:
// a drag with the left button copies the cells' text to the CLIPBOARD and PRIMARY selections
// (read back with xclip), Shift+Insert types the clipboard's text at the pace the program
// reads it, and Print Screen writes the window's picture as a PNG that reads back as the
// screen's characters.
#include "runtime/screen/fonts.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/frame_cells.h"
#include "tools/testkit/window_text.h"
#include "tools/testkit/xvfb_fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int SHOWN_MS = 20000;   // generous: a loaded machine, a sanitizer build
constexpr int PASTED_MS = 90000;  // ten thousand keys through INPUT's echo
const char* const PROMPT = "Kerem adja meg a neve't: ? ";

class CopyPasteInTheWindow : public testkit::XvfbTest {
 protected:
  void SetUp() override {
    testkit::XvfbTest::SetUp();
    if (HasFatalFailure()) return;
    font_glyphs_load();  // for reading the screenshots
    font_metrics_load();
    char folder_template[] = "/tmp/csillag-copy-paste-XXXXXX";
    ASSERT_NE(mkdtemp(folder_template), nullptr);
    folder = folder_template;
  }
  void TearDown() override {
    testkit::XvfbTest::TearDown();  // the server's end also ends the xclip that served it
    for (const std::string& name : files_in(folder)) unlink((folder + "/" + name).c_str());
    if (!folder.empty()) rmdir(folder.c_str());
  }
  // Starts a program of this build in the test's own folder and waits for its window.
  void start(const std::string& path) {
    program = testkit::child_start(
        {path}, {"DISPLAY=" + server.display, "CSILLAG_START_FOLDER=" + folder}, true);
    ASSERT_GT(program.pid, 0);
    window = window_wait();
    ASSERT_NE(window, 0ul);
    window_prepare(window);
  }
  void shown_expect(const std::string& text, int timeout_ms = SHOWN_MS) {
    std::vector<std::string> rows;
    EXPECT_TRUE(testkit::window_text_wait(server.display, window, text, false, timeout_ms, &rows))
        << "expected \"" << text << "\"; the screen reads:\n" << testkit::window_text_show(rows);
  }
  // What xclip reads from a selection ("clipboard", "primary").
  std::string selection_read(const std::string& which) {
    testkit::PipedRun run = testkit::child_run_piped(
        {"/usr/bin/xclip", "-o", "-selection", which}, {"DISPLAY=" + server.display}, "", 10000);
    EXPECT_TRUE(run.end.exited && run.end.code == 0) << "xclip -o " << which << ": " << run.errors;
    return run.output;
  }
  // Makes text the clipboard, owned by an xclip that serves it until the server ends.
  void clipboard_set(const std::string& text) {
    const std::string file = folder + "/clipboard.txt";
    std::ofstream(file, std::ios::binary) << text;
    testkit::Child tool = testkit::child_start(
        {"/bin/sh", "-c", "/usr/bin/xclip -i -selection clipboard < '" + file + "' 2>/dev/null"},
        {"DISPLAY=" + server.display});
    testkit::ChildEnd end = testkit::child_wait(tool, 10000);
    ASSERT_TRUE(end.exited && end.code == 0);
    unlink(file.c_str());
  }
  static std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }
  std::string folder;
  unsigned long window = 0;
};

TEST_F(CopyPasteInTheWindow, DragCopiesTheCellsToClipboardAndPrimary) {
  start(testkit::csillag_path());
  ASSERT_TRUE(xdotool({"type", "--delay", "20", "Peter Pan"}));
  shown_expect(std::string(PROMPT) + "Peter Pan");
  // From the middle of row 1, column 1 to row 2, column 36: rows 1 and 2, columns 1 to 36
  // (the second row is empty).
  ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(window), "4", "8", "mousedown", "1",
                       "mousemove", "--window", std::to_string(window), "100", "20",
                       "mousemove", "--window", std::to_string(window), "290", "24",
                       "sleep", "0.2", "mouseup", "1"}));
  const std::string expected = std::string(PROMPT) + "Peter Pan\n";
  std::string clipboard;
  for (int waited = 0; waited < SHOWN_MS && clipboard != expected; waited += 100) {
    testkit::sleep_ms(100);
    clipboard = selection_read("clipboard");
  }
  EXPECT_EQ(clipboard, expected);
  EXPECT_EQ(selection_read("primary"), expected);
  // A click is no selection: what was copied stays.
  ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(window), "40", "40", "click", "1"}));
  testkit::sleep_ms(300);
  EXPECT_EQ(selection_read("clipboard"), expected);
}

// Ten kilobytes in lines of varied characters: the program counts the lines, their
// characters and the sum of the characters' codes, so a key lost, doubled or changed shows.
TEST_F(CopyPasteInTheWindow, ALongPasteIsTypedWithNothingLost) {
  std::string text;
  int64_t lines = 0, characters = 0, sum = 0;
  const std::string alphabet =
      "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:-+*/()";
  while (text.size() < 10240) {
    std::string line;
    for (int i = 0; i < 60; ++i) {
      char c = alphabet[size_t(lines * 7 + i * 13) % alphabet.size()];
      line += c;
      sum += static_cast<unsigned char>(c);
    }
    line += "\xC3\xA9";  // é, code 130 on the screen
    sum += 130;
    characters += 61;
    ++lines;
    text += line + (lines % 2 ? "\n" : "\r\n");
  }
  text += "END\n";
  start(testkit::tool_path("typed_lines"));
  shown_expect("> ");
  clipboard_set(text);
  ASSERT_TRUE(xdotool({"key", "shift+Insert"}));
  shown_expect("LINES " + std::to_string(lines) + " CHARS " + std::to_string(characters) +
                   " SUM " + std::to_string(sum),
               PASTED_MS);
}

// The picture file read back: its pixels decoded into the screen's characters.
std::vector<std::string> png_rows(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on this machine
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  std::vector<testkit::FrameCell> cells =
      testkit::frame_cells_decode(pixels.data(), int32_t(image.width), int32_t(image.height), 16);
  std::vector<std::string> rows;
  const size_t columns = image.width / 8;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i % columns == 0) rows.emplace_back();
    rows.back().push_back(static_cast<char>(cells[i].matched ? cells[i].code : 0));
  }
  return rows;
}

TEST_F(CopyPasteInTheWindow, PrintScreenWritesThePictureAsPng) {
  start(testkit::csillag_path());
  ASSERT_TRUE(xdotool({"type", "--delay", "20", "Wendy"}));
  shown_expect(std::string(PROMPT) + "Wendy");
  ASSERT_TRUE(xdotool({"key", "Print"}));
  std::vector<std::string> names;
  for (int waited = 0; waited < SHOWN_MS && names.empty(); waited += 100) {
    testkit::sleep_ms(100);
    names = files_in(folder);
  }
  ASSERT_EQ(names.size(), 1u) << "one picture and nothing else";
  EXPECT_EQ(names[0].rfind("csillag-", 0), 0u) << names[0];
  EXPECT_EQ(names[0].size(), std::string("csillag-2026-12-17-071412.png").size()) << names[0];
  // The key reached no program: the prompt still holds the name alone.
  const std::vector<std::string> rows = png_rows(folder + "/" + names[0]);
  ASSERT_EQ(rows.size(), 25u) << names[0] << " is not a 640 x 400 picture of the screen";
  EXPECT_EQ(rows[0].substr(0, 32), std::string(PROMPT) + "Wendy") << testkit::window_text_show(rows);
}

}  // namespace
