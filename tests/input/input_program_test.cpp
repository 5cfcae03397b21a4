// labels: threads
// INPUT as the compiled program runs it: the prompt form, keys typed on another thread while
// the program thread polls, the hand-back of automatic display to the frame producer, and
// the program thread parking when the run-time stops during INPUT.
#include "program/program.h"
#include "program/statements.h"
#include "runtime/display/display.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/frame_handshake.h"
#include "tests/input/input_testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace input_testing;

namespace {

class InputProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    input_fresh();
    InputWaitHook = nullptr;  // keys come from a thread of their own here
    InputPollSleepMs = 10;
  }
  void TearDown() override { store_release(StopRequest, 0); }
};

// Types the keys as the window thread would, a few milliseconds apart.
std::thread typist_thread(std::vector<int32_t> keys) {
  return std::thread([keys] {
    for (int32_t k : keys) {
      platform_sleep_ms(3);
      key_down(k);
      key_up(k);
    }
  });
}

TEST_F(InputProgram, PromptQuestionMarkAndTheTypedLine) {
  struct Case {
    const char* prompt;
    uint32_t type;
    std::string keys;
    std::string row;
  } cases[] = {
      {"Kerem adja meg a neve't: ", INPUT_STRING, "Bela\r", "Kerem adja meg a neve't: ? Bela"},
      {"Hany csillagot szeretne?", INPUT_SINGLE, "1x2\r", "Hany csillagot szeretne?? 12"},
      {nullptr, INPUT_STRING, "i\r", "? i"},
  };
  for (const Case& c : cases) {
    input_fresh();
    InputWaitHook = nullptr;
    program_enter();
    BasicString* prompt = c.prompt ? string_from_text(c.prompt) : nullptr;
    void* variable = c.type == INPUT_STRING ? static_cast<void*>(NameStr) : NValue;
    std::thread keys = typist_thread(K(c.keys));
    program_input(prompt, variable, c.type);
    keys.join();
    EXPECT_EQ(row_text(page0(), 1), c.row) << c.row;
    EXPECT_EQ(page0()->cursor_row, 2) << c.row;
    if (c.type == INPUT_STRING) {
      EXPECT_EQ(text_of(NameStr), c.keys.substr(0, c.keys.size() - 1));
    } else {
      EXPECT_EQ(*NValue, 12.0f);
    }
    program_statement_end(1);
  }
}

TEST_F(InputProgram, AutomaticDisplayOffIsHandedBackAfterOneFrame) {
  int16_t v = 0;
  variable_set(1, &v, INPUT_INTEGER);
  store_release(AutoDisplay, 0);
  std::atomic<int32_t> seen_during{0};
  std::atomic<bool> done{false};
  // A frame producer as the main loop runs it: a frame whenever automatic display is not off.
  std::thread producer([&] {
    while (!done.load()) {
      int32_t a = load_acquire(AutoDisplay);
      if (a == 1) seen_during.store(1);
      if (a != 0) produce_frame();
      platform_sleep_ms(2);
    }
  });
  std::thread keys = typist_thread(K("31\r"));
  input_statement(1, 1);
  keys.join();
  EXPECT_EQ(load_acquire(AutoDisplay), 0);
  done.store(true);
  producer.join();
  EXPECT_EQ(seen_during.load(), 1);
  EXPECT_EQ(v, 31);
}

TEST_F(InputProgram, StopDuringTheHandBackEndsTheWaitForAFrame) {
  // Shutdown has begun: no frame producer runs any more. INPUT must still return.
  int16_t v = 0;
  variable_set(1, &v, INPUT_INTEGER);
  store_release(AutoDisplay, 0);
  for (int32_t k : K("8\r")) {
    key_down(k);
    key_up(k);
  }
  std::thread stopper([] {
    platform_sleep_ms(60);
    store_release(StopRequest, 1);
  });
  input_statement(1, 1);
  stopper.join();
  EXPECT_EQ(v, 8);
  EXPECT_EQ(load_acquire(AutoDisplay), -1);
}

TEST_F(InputProgram, StopWhileWaitingParksTheProgramThread) {
  store_release(ThreadsDone, 0);
  static BasicString* name;
  name = string_new(0, 0);
  // The program thread never comes back from parking; it sleeps until the process ends.
  std::thread program([] { program_input(nullptr, name, INPUT_STRING); });
  program.detach();
  platform_sleep_ms(30);
  EXPECT_EQ(load_acquire(ThreadsDone) & 1, 0);
  // As the shutdown stops it: the request, then a wake for a wait without a time limit.
  store_release(StopRequest, 1);
  input_wait_wake();
  for (int i = 0; i < 200 && (load_acquire(ThreadsDone) & 1) == 0; ++i) platform_sleep_ms(5);
  EXPECT_EQ(load_acquire(ThreadsDone) & 1, 1);
}

}  // namespace
