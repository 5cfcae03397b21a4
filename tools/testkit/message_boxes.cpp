// Message boxes answered in-process: the tests see what would have been shown.
#include "tools/testkit/testkit.h"

#include "runtime/platform/platform.h"

#include <mutex>

namespace testkit {
namespace {
std::mutex Lock;
std::vector<ShownBox> Shown;
int Answer = IDOK;

int32_t hook(const char* text, const char* caption, uint32_t type) {
  std::lock_guard<std::mutex> guard(Lock);
  Shown.push_back({text, caption, type});
  return Answer;
}
}  // namespace

void message_boxes_answer(int answer) {
  {
    std::lock_guard<std::mutex> guard(Lock);
    Answer = answer;
  }
  platform_message_box_hook_set(hook);
}

std::vector<ShownBox> message_boxes_shown() {
  std::lock_guard<std::mutex> guard(Lock);
  return Shown;
}

void message_boxes_clear() {
  std::lock_guard<std::mutex> guard(Lock);
  Shown.clear();
}

}  // namespace testkit
