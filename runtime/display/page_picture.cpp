// A graphics page as pixels for a screen without a window: the page made into a frame by
// the producer and taken from the ring as the window's renderer would take it.
#include "runtime/display/display.h"
#include "runtime/display/page_view.h"
#include "runtime/display/renderer.h"

bool page_picture_take(ImageRecord* page, PagePicture* picture) {
  frame_from_page(page);
  const FrameChoice choice = frame_take(FrameRing);
  if (choice.chosen < 0) return false;
  const SoftwareFrame& frame = FrameRing[choice.chosen];
  *picture = {frame.pixels, frame.width, frame.height, choice.chosen != choice.shown};
  return true;
}
