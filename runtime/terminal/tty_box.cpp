// The box is drawn holding the terminal's write lock, with TerminalBoxOpen set, so that the
// presenter draws nothing over it; the key reader hands the answer over in TerminalBoxAnswer.
// Taken down when the process is being ended (the end signals), it answers as closed.
#include "runtime/terminal/tty_box.h"

#include "runtime/platform/platform.h"
#include "runtime/terminal/tty_shared.h"
#include "runtime/util/shared_word.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t DISMISSAL_POLL_MS = 50;

// The text's lines, each cut into pieces no wider than width bytes.
std::vector<std::string> lines_of(const char* text, int32_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* at = text;; ++at) {
    if (*at == '\0' || *at == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      while (int32_t(line.size()) > width) {
        lines.push_back(line.substr(0, size_t(width)));
        line.erase(0, size_t(width));
      }
      lines.push_back(line);
      line.clear();
      if (*at == '\0') break;
      continue;
    }
    line += *at;
  }
  return lines;
}

std::string repeated(const char* piece, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) text += piece;
  return text;
}

}  // namespace

std::string tty_box_drawing(const char* text, const char* caption, bool yes_no,
                            int32_t terminal_columns, int32_t terminal_rows) {
  const char* buttons = yes_no ? "[Y]es   [N]o" : "[Enter] OK";
  const int32_t widest = std::max(terminal_columns - 6, 10);
  std::vector<std::string> lines = lines_of(text, widest);
  int32_t inner = int32_t(std::string(buttons).size());
  inner = std::max(inner, int32_t(std::string(caption).size()) + 2);
  for (const std::string& line : lines) inner = std::max(inner, int32_t(line.size()));
  inner = std::min(inner, widest);
  const int32_t height = int32_t(lines.size()) + 4;  // frame, text, blank, buttons, frame
  const int32_t left = std::max(1, (terminal_columns - inner - 4) / 2 + 1);
  const int32_t top = std::max(1, (terminal_rows - height) / 2 + 1);
  std::string out = "\x1b[?25l\x1b[0;97;44m";
  char move[32];
  auto row_start = [&](int32_t row) {
    out.append(move, size_t(std::snprintf(move, sizeof move, "\x1b[%d;%dH", int(top + row),
                                          int(left))));
  };
  auto padded = [&](std::string line) {
    if (int32_t(line.size()) > inner) line.resize(size_t(inner));
    line.resize(size_t(inner), ' ');
    return "\xe2\x94\x82 " + line + " \xe2\x94\x82";
  };
  std::string title = std::string(caption).substr(0, size_t(std::max(inner - 2, 0)));
  row_start(0);
  out += "\xe2\x94\x8c\xe2\x94\x80 " + title + " " +
         repeated("\xe2\x94\x80", inner - int32_t(title.size()) - 1) + "\xe2\x94\x90";
  int32_t row = 1;
  for (const std::string& line : lines) {
    row_start(row++);
    out += padded(line);
  }
  row_start(row++);
  out += padded("");
  row_start(row++);
  const int32_t gap = (inner - int32_t(std::string(buttons).size())) / 2;
  out += padded(std::string(size_t(gap), ' ') + buttons);
  row_start(row);
  out += "\xe2\x94\x94" + repeated("\xe2\x94\x80", inner + 2) + "\xe2\x94\x98";
  out += "\x1b[0m";
  return out;
}

int32_t tty_box(const char* text, const char* caption, uint32_t type) {
  const bool yes_no = (type & 0xF) == MB_YESNO;
  const int32_t closed = yes_no ? IDNO : IDOK;
  if (platform_message_boxes_dismissed()) return closed;
  store_release(TerminalBoxAnswer, 0);
  {
    std::lock_guard<std::mutex> guard(TerminalWriteLock);
    store_release(TerminalBoxOpen, yes_no ? TTY_BOX_YES_NO : TTY_BOX_OK);
    const std::string drawing = tty_box_drawing(text, caption, yes_no,
                                                load_relaxed(TerminalColumns),
                                                load_relaxed(TerminalRows));
    platform_write_all(STDOUT_FILENO, drawing.data(), drawing.size());
  }
  int32_t answer = 0;
  while (answer == 0) {
    platform_word_wait(TerminalBoxAnswer, 0, DISMISSAL_POLL_MS);
    answer = load_acquire(TerminalBoxAnswer);
    if (answer == 0 && platform_message_boxes_dismissed()) answer = closed;
  }
  {
    // The repaint is asked for before the box reads as closed, both under the lock: a
    // presenter pass that finds the box gone also finds the repaint, and draws the whole
    // screen over the box at once.
    std::lock_guard<std::mutex> guard(TerminalWriteLock);
    fetch_add_release(TerminalRepaints, 1);
    store_release(TerminalBoxOpen, 0);
  }
  return answer;
}
