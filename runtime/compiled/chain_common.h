// COMMON across a CHAIN: the sending program writes its COMMON variables and arrays into the
// bytes the hand-over carries (ChainCommonBytes), the receiving program takes them back,
// in order (QBasic: COMMON lists match by position and type) or by name (GW-BASIC: a chained
// program sees the variables under their names). Program thread only.
#pragma once

#include <cstdint>

struct BasicArray;

// What a COMMON item is: the array kinds (ARRAY_INTEGER ... ARRAY_STRING), with this bit for
// a whole array. `variable` is the scalar's address (int16_t*, int32_t*, float*, double*),
// a string variable's descriptor, or the BasicArray.
constexpr int32_t COMMON_ARRAY = 0x80;

// Sender: appends one item (its name with its type suffix, e.g. "N%"), in COMMON's order,
// to the list that starts empty: taken at the program's entry (common_taken), cleared by a
// CHAIN that failed.
void common_put(const char* name, int32_t kind, const void* variable);
// Receiver, at the program's entry: the next item in order goes into the variable. An item
// of another kind is error 13 (Type mismatch), and nothing more is taken; a list that ended
// leaves the variable as it is.
void common_take(const char* name, int32_t kind, void* variable);
// Receiver, GW-BASIC: the item of this name and kind, wherever it stands; none, nothing.
void common_take_named(const char* name, int32_t kind, void* variable);
// The receiver has taken what it takes: the rest is dropped.
void common_taken();
// DIM of an array that COMMON may have brought: an array already dimensioned with exactly
// these bounds keeps its elements; anything else is DIM as usual.
void array_dim_common(BasicArray& a, int32_t dimensions, const int32_t* lower, const int32_t* upper);
// CHAIN: the COMMON values were put; the hand-over goes out with them.
void program_chain(const struct BasicString* target);
// RUN "program": the same without COMMON.
void program_run_file(const struct BasicString* target);
