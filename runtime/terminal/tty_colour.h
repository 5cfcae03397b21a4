// The colours a terminal can show: the page's palette entries (0xAARRGGBB) as SGR colour
// parameters, exact where the terminal takes 24-bit colour, else the nearest of its 256 or
// 16 colours.
#pragma once

#include <cstdint>

enum class ColourDepth : int32_t { ANSI_16, XTERM_256, TRUE_COLOUR };

// What the terminal says of itself: COLORTERM "truecolor" or "24bit" for 24-bit colour, a
// TERM naming 256 colours for those, else the 16. Either may be null.
ColourDepth colour_depth_of(const char* colorterm, const char* term);
ColourDepth colour_depth_of_process();

// The nearest of the 256 colours (the 6 x 6 x 6 cube and the grey ramp; the first 16 differ
// from terminal to terminal and are not chosen), and of the 16 ANSI colours (0 black,
// 1 red, ... 7 white, 8 to 15 bright).
int32_t colour_nearest_256(uint32_t argb);
int32_t colour_nearest_16(uint32_t argb);

// The whole SGR sequence that sets both colours ("\x1b[...m"), written to out; returns its
// length (at most COLOUR_SGR_MAX).
constexpr int32_t COLOUR_SGR_MAX = 48;
int32_t colour_sgr(uint32_t foreground, uint32_t background, ColourDepth depth, char* out);
