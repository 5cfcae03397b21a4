// The screen's character set, code page 437, against Unicode: one table for every place that
// turns characters one way or the other (typed keys coming in, text going out to places
// that are not the emulated screen). It is plain data with no dependency, so it sits at the
// bottom where every layer can reach it.
#pragma once

#include <cstdint>

constexpr int32_t CP437_NONE = -1;  // no code page 437 character stands for it

// The character a code shows. Codes 1 to 31 and 127 are the PC's graphic characters (a
// face, a heart, arrows, a house), as the screen draws them; code 0 is U+0000.
char32_t unicode_from_cp437(uint8_t code);

// The code for a Unicode character: the code that shows it; for U+0000 to U+001F and U+007F
// the same control code (typed Enter, Tab, Escape stay what they are); for a Latin-1 or
// Latin-2 letter the code page lacks, the nearest letter it has (a double acute becomes the
// diaeresis, any other accent is dropped). CP437_NONE for anything else.
int32_t cp437_from_unicode(char32_t c);

// One character at the start of UTF-8 bytes: the number of bytes it takes, with *c set; 0
// when the bytes end before the character does; -n when the first n bytes are no character
// (a stray continuation, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF) and
// are best dropped, the next byte starting anew.
int32_t utf8_decode(const uint8_t* bytes, int32_t count, char32_t* c);
