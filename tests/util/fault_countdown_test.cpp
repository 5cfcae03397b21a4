// labels: threads
// Faults on purpose: the countdown that every test hook shares, and the hooks themselves,
// which must all mean the same call by the same number.
#include "runtime/platform/platform_files.h"
#include "runtime/screen/screen_internal.h"
#include "runtime/strings/strings_internal.h"
#include "runtime/util/fault_countdown.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The outcome of `calls` calls in a row: 'x' a failing call, '.' one that went through.
template <class Call>
std::string outcomes(int calls, Call call) {
  std::string seen;
  for (int i = 0; i < calls; ++i) seen += call() ? 'x' : '.';
  return seen;
}

}  // namespace

TEST(FaultCountdown, FailsTheNthNextCallOnce) {
  struct Case {
    int32_t armed;
    const char* seen;
  } cases[] = {
      {0, "......"}, {-2, "......"}, {1, "x....."}, {2, ".x...."},
      {3, "..x..."}, {6, ".....x"}, {7, "......"},
  };
  for (const Case& c : cases) {
    FaultCountdown hook;
    fault_arm(hook, c.armed);
    EXPECT_EQ(outcomes(6, [&] { return fault_next(hook); }), c.seen) << "armed with " << c.armed;
  }
}

TEST(FaultCountdown, DisarmingStopsACountdownUnderWay) {
  FaultCountdown hook;
  fault_arm(hook, 3);
  EXPECT_FALSE(fault_next(hook));
  fault_disarm(hook);
  EXPECT_EQ(outcomes(5, [&] { return fault_next(hook); }), ".....");
  fault_arm(hook, 1);
  EXPECT_EQ(outcomes(3, [&] { return fault_next(hook); }), "x..") << "armed again";
}

TEST(FaultCountdown, TwoThreadsSharingAHookNeverBothTakeTheFailingCall) {
  for (int round = 0; round < 100; ++round) {
    FaultCountdown hook;
    fault_arm(hook, 150);
    std::atomic<int32_t> failed{0};
    auto caller = [&] {
      for (int i = 0; i < 100; ++i)
        if (fault_next(hook)) fetch_add_release(failed, 1);
    };
    std::thread a(caller);
    std::thread b(caller);
    a.join();
    b.join();
    ASSERT_EQ(load_acquire(failed), 1) << "round " << round;
  }
}

// The same n fails the same call whichever resource the hook stands for. (The item lists'
// hook shares the countdown too; a failing list allocation ends the process, so its
// meaning is checked by the list tests, in a child process.)
TEST(FaultHooks, EveryHookFailsTheNthNextCallOnce) {
  struct Hook {
    const char* name;
    void (*arm)(int32_t n);
    bool (*call_fails)();
  } hooks[] = {
      {"string memory", [](int32_t n) { fault_arm(StringMemoryFault, n); },
       [] {
         void* block = memory_obtain(16, false);
         memory_free(block);
         return block == nullptr;
       }},
      {"image memory", [](int32_t n) { fault_arm(ImageMemoryFault, n); },
       [] {
         void* block = image_memory_alloc(16);
         std::free(block);
         return block == nullptr;
       }},
      {"file calls", [](int32_t n) { platform_file_fault_inject(EIO, n, 1); },
       [] {
         PlatformFile file =
             platform_file_open("/dev/null", PLATFORM_ACCESS_READ, 0, PLATFORM_OPEN_EXISTING);
         if (file == PLATFORM_FILE_NONE) return true;
         platform_file_close(file);
         return false;
       }},
  };
  struct Case {
    int32_t armed;
    const char* seen;
  } cases[] = {{0, "...."}, {1, "x..."}, {2, ".x.."}, {4, "...x"}};
  for (const Hook& h : hooks) {
    for (const Case& c : cases) {
      h.arm(c.armed);
      EXPECT_EQ(outcomes(4, h.call_fails), c.seen) << h.name << ", armed with " << c.armed;
      h.arm(0);
    }
  }
}

// A run of failing file calls: the nth and the calls - 1 after it.
TEST(FaultHooks, FileCallsFailInARun) {
  struct Case {
    int32_t nth, calls;
    const char* seen;
  } cases[] = {{1, 2, "xx...."}, {2, 3, ".xxx.."}, {3, 0, "......"}, {0, 3, "......"}};
  for (const Case& c : cases) {
    platform_file_fault_inject(EIO, c.nth, c.calls);
    std::string seen = outcomes(6, [] {
      return platform_file_seek_end(PLATFORM_FILE_NONE) == -1 &&
             platform_file_last_fault() == PLATFORM_FAULT_EXHAUSTED;
    });
    EXPECT_EQ(seen, c.seen) << c.nth << ", " << c.calls;
  }
  platform_file_fault_inject(0, 0, 0);
}
