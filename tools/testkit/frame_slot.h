// A frame placed in the ring by hand, as produce_frame would leave it: for tests and
// benchmarks of the renderer, which need frames without a page behind them.
#pragma once

#include <cstdint>

namespace testkit {

// Gives ring slot `slot` a black frame of width x height, stamps it with `order` and moves
// it to `state` (release), and makes `order` the newest finished frame. Returns its pixels,
// which the caller may paint; null when the buffer cannot be had.
uint32_t* frame_slot_place(int32_t slot, int32_t width, int32_t height, int64_t order,
                           int32_t state);

}  // namespace testkit
