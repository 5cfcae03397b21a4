// The words the display shares between the main-loop, program and window threads. Their
// writers, readers and states are listed where display.h declares them.
#include "runtime/display/display.h"
#include "runtime/display/frame_ring.h"

std::atomic<int64_t> NextFrameOrder{1};
std::atomic<int64_t> LatestFrameOrder{0};
std::atomic<int32_t> FrameCounter{0};
std::atomic<int32_t> MainLoopPause{0};
std::atomic<int32_t> ChildProcessWait{0};
std::atomic<int32_t> FramePassDone{0};
std::atomic<int32_t> VerticalRetracePending{0};
std::atomic<int32_t> InVerticalRetrace{0};
std::atomic<int32_t> ResizeEventPending{0};
std::atomic<int32_t> ResizeEventWidth{0};
std::atomic<int32_t> ResizeEventHeight{0};

// Free from the start, as start-up leaves them: a frame asked for before start-up's reset
// (a test, a statement run directly) finds a slot instead of none.
SoftwareFrame FrameRing[FRAME_SLOT_COUNT] = {
    {FRAME_FREE, 0, nullptr, 0, 0, 0, {}, 0},
    {FRAME_FREE, 0, nullptr, 0, 0, 0, {}, 0},
    {FRAME_FREE, 0, nullptr, 0, 0, 0, {}, 0},
};
