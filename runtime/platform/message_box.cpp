// Message boxes: a real dialog with a display, the terminal without one, or an answer set
// in-process (tests). Any thread may ask; only that thread waits.
#include "runtime/platform/platform.h"

#include <atomic>
#include <cstdio>

namespace {
// Writer: tests and embedding code, before the boxes they answer. Readers: any thread.
std::atomic<MessageBoxHook> Hook{nullptr};
std::atomic<int32_t> Answer{0};
}  // namespace

void platform_message_box_hook_set(MessageBoxHook hook) { Hook.store(hook, std::memory_order_release); }
void platform_message_box_answer_set(int32_t answer) { Answer.store(answer, std::memory_order_release); }

int32_t platform_message_box(const char* text, const char* caption, uint32_t type) {
  if (MessageBoxHook hook = Hook.load(std::memory_order_acquire)) return hook(text, caption, type);
  std::fprintf(stderr, "%s\n%s\n", caption, text);
  int32_t answer = Answer.load(std::memory_order_acquire);
  if (answer != 0) return answer;
  return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
}

PlatformKeyState platform_key_state() { return PlatformKeyState{}; }
bool platform_display_available() { return false; }
