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

// The flags of the mapping of this process that holds `address`, as the VmFlags line of
// /proc/self/smaps lists them ("hg": large pages advised); "" when no mapping holds it.
std::string memory_flags(const void* address);
// True when the mapping that holds `address` has large pages advised.
bool large_pages_advised(const void* address);

}  // namespace testkit
