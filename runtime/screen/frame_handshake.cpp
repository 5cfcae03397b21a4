// The frame handshake's words. Their writers, readers and states are listed where
// frame_handshake.h declares them.
#include "runtime/screen/frame_handshake.h"

std::atomic<int32_t> AutoDisplay{1};
std::atomic<int32_t> FrameHold{0};
std::atomic<int32_t> PreviousFrameValid{0};
std::atomic<int32_t> ForceFullFrame{0};
