// The words through which statements hold and invalidate frame production. Their writers,
// readers and states are listed where display.h declares them.
#include "runtime/display/display.h"

std::atomic<int32_t> AutoDisplay{1};
std::atomic<int32_t> FrameHold{0};
std::atomic<int32_t> PreviousFrameValid{0};
