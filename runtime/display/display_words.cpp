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

SoftwareFrame FrameRing[FRAME_SLOT_COUNT];
