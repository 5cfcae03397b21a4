// The terminal's FramePresenter: the page on display drawn on the terminal.
#pragma once

#include "runtime/terminal/tty_colour.h"

struct ImageRecord;

// Start-up, before the threads.
void tty_frame_prepare(ColourDepth depth);
// produce_frame's presenter (MainLoopThread).
void tty_frame_present(ImageRecord* page);
