// Which rows of a frame may differ from the frames before it: the producer copies only those
// rows from the previous frame into a slot that holds an older one, and the renderer uploads
// only those rows into the texture that holds an older one.
#include "runtime/display/frame_ring.h"

#include <algorithm>

void frame_history_advance(FrameRowsSince history[FRAME_HISTORY], int64_t base, int32_t first,
                           int32_t last) {
  for (int32_t i = FRAME_HISTORY - 1; i > 0; --i) history[i] = history[i - 1];
  history[0] = {base, first, last};
  for (int32_t i = 1; i < FRAME_HISTORY; ++i) {
    FrameRowsSince& h = history[i];
    if (h.order == 0 || first > last) continue;
    if (h.first > h.last) {
      h.first = first;
      h.last = last;
    } else {
      h.first = std::min(h.first, first);
      h.last = std::max(h.last, last);
    }
  }
}

const FrameRowsSince* frame_history_find(const FrameRowsSince history[FRAME_HISTORY],
                                         int64_t order) {
  if (order <= 0) return nullptr;
  for (int32_t i = 0; i < FRAME_HISTORY; ++i)
    if (history[i].order == order) return &history[i];
  return nullptr;
}

void frame_history_clear(FrameRowsSince history[FRAME_HISTORY]) {
  for (int32_t i = 0; i < FRAME_HISTORY; ++i) history[i] = {0, 1, 0};
}
