// The frame handshake: the words between the statements that change what the screen shows
// and the frame producer that turns the display page into frames (produce_frame, on
// MainLoopThread). Both sides include this header and neither includes the other: the
// statements are the screen's, INPUT's and END's, the producer is the display's.
#pragma once

#include <atomic>
#include <cstdint>

// THREADING: each word is a request stored with release order whose answer is read with
// acquire order; every change that must not overwrite the other side's goes through
// compare-and-swap. The producer reads the page only between holds (FrameHold 0), so a
// statement that frees or replaces page memory does so while the producer stands still.

// 1 frames are produced automatically; 0 automatic display off; -1 one frame requested.
// Writers: display statements and INPUT (program thread) 1 <-> 0 and 0 -> -1;
// produce_frame -1 -> 0. Readers: main_loop, INPUT.
extern std::atomic<int32_t> AutoDisplay;
// 1 a statement asks produce_frame to stand still; 2 acknowledged; 0 released.
// Writers: page-rebuilding statements (program thread) 0 -> 1, 2 -> 0; produce_frame 1 -> 2.
extern std::atomic<int32_t> FrameHold;
// 1 the last published frame may serve as the base of the next.
// Writers: produce_frame sets 1 on publishing; page-rebuilding statements clear it.
extern std::atomic<int32_t> PreviousFrameValid;
// 1 the next frame is rendered in full. Writers: full-screen changes (window thread,
// keyboard handling) set 1; produce_frame clears it when it publishes.
extern std::atomic<int32_t> ForceFullFrame;
