// Presentation on the window thread: display_callback paints the window when freeglut asks
// (first map, expose) or when the frame timer has seen something new. Until frames are
// uploaded as textures the picture is plain black.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/util/shared_word.h"

#include <GL/freeglut.h>

int32_t RedrawRequest = 0;
int64_t PresentedFrameOrder = 0;

bool display_has_news() {
  return RedrawRequest != 0 || load_acquire(LatestFrameOrder) != PresentedFrameOrder;
}

void display_callback() {
  RedrawRequest = 0;
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  PresentedFrameOrder = load_acquire(LatestFrameOrder);
  glutSwapBuffers();
}
