// What GOSUB, RETURN and ON ... GOTO/GOSUB need at run time: the stack of return points
// (each GOSUB site of the program has a number) and the choice of ON's target. Program
// thread only.
#pragma once

#include <cstdint>

// The deepest nesting of GOSUB; a deeper one is error 7 (Out of memory).
constexpr int32_t GOSUB_DEPTH_MAX = 1 << 20;

// GOSUB: records the return point; false (with error 7 raised) when the stack is full.
bool gosub_push(int32_t site);
// RETURN: the return point of the latest GOSUB in *site; false (with error 3, RETURN
// without GOSUB) when there is none.
bool gosub_pop(int32_t* site);
// CLEAR: forgets every GOSUB not yet returned from.
void gosub_clear();
// The number of GOSUBs not yet returned from.
int32_t gosub_depth();

// ON n: n rounded is the 1-based target, 0 (go on with the next statement) for 0 or more
// than `count`; error 5 for a negative n or one above 255.
int32_t on_index(int32_t n, int32_t count);
