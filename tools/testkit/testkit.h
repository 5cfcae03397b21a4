// The test kit: helpers shared by the tests (message boxes answered in-process, child
// processes for paths that end the process, Xvfb for window tests).
#pragma once

#include <string>
#include <vector>

namespace testkit {

// A message box as the run-time asked for it.
struct ShownBox {
  std::string text;
  std::string caption;
  unsigned type;
};

// Answers every box in-process with `answer` and records it.
void message_boxes_answer(int answer);
std::vector<ShownBox> message_boxes_shown();
void message_boxes_clear();

}  // namespace testkit
