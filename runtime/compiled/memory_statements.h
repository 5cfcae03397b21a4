// PEEK and DEF SEG over the emulated PC's memory, and FRE's figures. Program thread only.
#pragma once

#include <cstdint>

struct BasicString;

// DEF SEG n (0 to 65535; -32768 to -1 name the same segments as their 16-bit patterns);
// without n, BASIC's own data segment, the one the string descriptors are in.
void memory_segment_set(int32_t segment, bool given);
// PEEK: the byte at the offset (0 to 65535, or its negative 16-bit pattern) in the current
// segment; error 5 for an offset outside.
int16_t memory_peek(int32_t offset);
// FRE(-1), FRE(-2), FRE(n): a plausible figure of free memory; FRE("") and FRE(n) of any
// other n: the free string space.
int32_t memory_free_figure(int32_t kind);
int32_t memory_free_string(BasicString* s);
