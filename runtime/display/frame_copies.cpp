// The producer's memory of its last frame: what it rendered it from, so that an unchanged
// page costs one comparison and a changed text page redraws only its changed cells.
// Owned by the thread that runs produce_frame; reset at start-up before any thread exists.
#include "runtime/display/frame_production.h"

#include <cstdlib>
#include <cstring>

FrameCopies FrameCopy = {nullptr, 1, 0, -1, -1, -1, {}, nullptr, 1, {}};

void frame_copies_reset() {
  std::free(FrameCopy.cells);
  std::free(FrameCopy.pixels);
  FrameCopy = {nullptr, 1, 0, -1, -1, -1, {}, nullptr, 1, {}};
}
