// BASIC strings: the string descriptor, string memory (descriptor pool, relocatable string
// heap, the segment string area in conventional memory), the temporaries of the running
// statement and their statement-end sweep, the scratch stack, and the string operations.
// Everything here runs on the program thread only; nothing is locked.
#pragma once

#include <cstddef>
#include <cstdint>

// The link that ties a string to a slice of a random-access file's record buffer. Only the
// FIELD statement would create one; this run-time never does, so `field_link` stays null.
struct FieldLink;

// One BASIC string. The characters are bytes of any value, with no terminator.
// Kinds: heap string (in the string heap, listed), segment string (in the segment string
// area, listed, with a 4-byte descriptor unless temporary), fixed-length string (a buffer at
// a fixed address, never moved or freed), borrowed string (someone else's bytes; only the
// descriptor is given back). Any kind may also be temporary: is_temporary is 1 exactly when
// temp_index is not 0.
struct BasicString {
  uint8_t* chars;
  int32_t length;
  uint8_t in_segment_area;
  uint8_t* segment_descriptor;         // inside the segment string area, or null
  uint16_t segment_descriptor_offset;  // its offset in the segment: the address BASIC sees
  int32_t list_index;                  // slot in the heap or segment string list
  uint8_t is_temporary;
  int32_t temp_index;                  // slot in the temporaries list, 0 = not registered
  uint8_t is_fixed_length;
  uint8_t is_borrowed;
  FieldLink* field_link;
};

// BASIC truth values.
constexpr int32_t BASIC_TRUE = -1;
constexpr int32_t BASIC_FALSE = 0;

// ---- Start-up ----------------------------------------------------------------------------
// The string part of start-up, run once on the main thread after DosMemory has been zeroed
// and before any worker thread exists: string memory, the first scratch block, the segment
// string area with its reserved top 8 bytes, the permanent strings and CommandLine (the
// arguments after argv[0] joined by single spaces). Nothing it allocates is ever freed.
void string_startup(int argc, char** argv);

// Permanent strings made by start-up (non-temporary, never released).
extern BasicString* PermanentEmptyString;  // segment string; ends a PRINT line
extern BasicString* PermanentSpaceString;  // segment string holding one space
extern BasicString* UnknownOpcodeMessage;  // "Unknown Opcode (  )" and a zero byte, 20 bytes
extern BasicString* CommandLine;           // the program's arguments

// COMMAND$: a new temporary copy of CommandLine.
BasicString* string_command_line();

// ENVIRON$(name): the value of a name of the environment (the name as given, else in upper
// case), "" when it has none; an empty name or one with "=" is error 5. The name is consumed.
BasicString* environment_value(BasicString* name);
// ENVIRON$(n): the n-th entry, "NAME=value", or "" past the last; n outside 1..255 is error 5.
BasicString* environment_entry(int32_t number);
// ENVIRON "NAME=value" (or "NAME value"): sets the name, in upper case, for the program and
// the programs it starts; an empty value (or ";") removes it; no "=" or blank, or no name, is
// error 5. The entry is consumed.
void environment_set(BasicString* entry);

// ---- Creating and releasing --------------------------------------------------------------
// A new heap string of `length` bytes, characters not initialised; registered as a
// temporary of the running statement when `temporary` is 1. A length above 2,147,483,647 or
// one the memory cannot hold ends the process with the critical "Out of memory" box.
BasicString* string_new(uint32_t length, uint8_t temporary);
// A new string in the segment string area; a non-temporary one gets a 4-byte descriptor.
BasicString* string_new_in_segment(uint32_t length, uint8_t temporary);
// Gives the string back. The descriptor may come back from the next string_new as a
// different string at once: keep no pointer to a released string.
void string_release(BasicString* s);
// Registers an existing string as a temporary of the running statement; returns it.
BasicString* string_make_temporary(BasicString* s);

// The temporaries of the running statement. Slot 0 is a sentinel that is never DEAD_SLOT;
// `count` points just past the last live temporary. `slots` has room for capacity + 1
// entries. It is public only so that the sweep's test below can be inline.
struct TempListRecord {
  BasicString** slots;
  uint32_t count;
  uint32_t capacity;
};
extern TempListRecord TempStringList;

// The temporary-string mark: the current count of the temporaries list. The compiled
// program reads it once on entry to the main program and on every procedure call (hence
// inline).
inline uint32_t string_temporary_mark() { return TempStringList.count; }
// The sweep's releasing part: releases every temporary registered at or above `mark`.
void string_temporaries_release(uint32_t mark);
// Statement-end sweep: releases every temporary registered at or above `mark` and returns
// `value` unchanged (a condition passes its comparison result through here). It ends every
// statement, and most statements leave nothing above the mark: then it is one compare.
inline int32_t string_release_temporaries(uint32_t mark, int32_t value) {
  if (TempStringList.count > mark) [[unlikely]]
    string_temporaries_release(mark);
  return value;
}

// ---- String lists (used inside string memory only) ---------------------------------------
// Appends s to the list (its slot becomes s->list_index), compacting the list or growing it
// when it is full. Removing marks s's slot dead; the count shrinks if it was the last slot.
struct StringList;
void string_list_append(StringList& list, BasicString* s);
void string_list_remove(StringList& list, BasicString* s);

// ---- Scratch stack -----------------------------------------------------------------------
// Bump allocation of fixed-size storage (numeric variables, records, procedure locals). The
// storage is not cleared. Blocks are never given back.
void* scratch_alloc(size_t size);
// The same at an address that is a multiple of `alignment` (a power of two, at most 16):
// padding goes before the storage when the top is not at one.
void* scratch_alloc_aligned(size_t size, size_t alignment);
// Returns the scratch stack to a mark taken from its top; a mark outside the current block
// resets to the block's start.
void scratch_reset(void* mark);
// The current top, to be used as a mark for scratch_reset.
void* scratch_mark();

// ---- Making strings ----------------------------------------------------------------------
// Borrowed temporaries over bytes that stay valid until the statement ends (program literals
// do). Nothing is copied. A null text gives an empty string; a negative length counts as 0.
BasicString* string_from_text(const char* text);
BasicString* string_from_bytes(const void* bytes, int32_t length);
// A fixed-length string over the buffer at `address`; a non-temporary one inside the segment
// string area gets a 4-byte descriptor there.
BasicString* string_fixed_at(void* address, int32_t length, uint8_t temporary);
// FIELD: a variable (not temporary) made a borrowed string over `length` bytes at `chars`,
// giving its own characters back. LSET and RSET write into those bytes; an assignment gives
// it characters of its own again, which ends the tie.
void string_borrow(BasicString* s, uint8_t* chars, int32_t length);
// STRING$, SPACE$: new temporaries; a negative count gives an empty string.
BasicString* string_repeat(int32_t count, int32_t code);
BasicString* string_spaces(int32_t count);
// CHR$: a code outside 0..255 raises error 5 and gives an empty temporary.
BasicString* string_char(int32_t code);

// LEN.
inline int32_t string_length(const BasicString* s) { return s->length; }

// ---- Assignment and concatenation ---------------------------------------------------------
// Gives `destination` the characters of `source` and returns it. The source is consumed: a
// temporary source is released (or, when it lives in the same area, its characters are taken
// over without a copy and its descriptor recycled at once). The destination's descriptor
// never changes; its characters may move. A fixed-length destination keeps its length
// (truncated or padded with spaces).
BasicString* string_assign(BasicString* destination, BasicString* source);
// left + right. An empty operand returns the other one itself, unconsumed; otherwise a new
// temporary, and both operands are consumed.
BasicString* string_concat(BasicString* left, BasicString* right);
// destination = destination + source (S$ = S$ + X$), in amortised constant time per
// character: the destination grows in place when nothing live follows it, and otherwise
// moves to the end of its area with as much room again behind it, so that a program
// building a string one character at a time does linear work in all. The source is consumed
// as by string_assign; it may be the destination itself. The destination's descriptor never
// changes; its characters may move, and so may those of every other string of its area. A
// fixed-length destination keeps its length (and so its value); a borrowed one becomes a
// heap string of its own. Does nothing while an error is pending: the source is then left
// to the statement-end sweep.
BasicString* string_append(BasicString* destination, BasicString* source);
// destination = destination + CHR$(code) and destination = destination + "literal", made
// without a temporary string for the right side. A code outside 0 to 255 is CHR$'s error 5.
BasicString* string_append_char(BasicString* destination, int32_t code);
BasicString* string_append_bytes(BasicString* destination, const void* bytes, int32_t length);
// SWAP of two string variables: each takes the other's value. Two heap strings, or two
// segment strings, exchange their characters and list slots without copying; other pairs
// copy, a fixed-length string keeping its length and a borrowed one becoming a heap string
// of its own. Neither is consumed. Does nothing while an error is pending.
void string_swap(BasicString* a, BasicString* b);
// STRING$(n, s$): n copies of the first character of s$ (error 5 and an empty temporary
// when s$ is empty); a temporary s$ is consumed either way. A negative n gives "".
BasicString* string_repeat_first(int32_t count, BasicString* s);

// A DEF FN's string parameter while the function runs. take: a temporary argument leaves
// the temporaries list and becomes the function's own (true), so that no operation of the
// body consumes it and the body may use it more than once; a variable stays as it is
// (false). give, with take's answer, after the body: an owned parameter that is the result
// itself becomes a temporary again, registered above every mark the caller holds; any
// other owned parameter is released. The result stays valid either way.
bool string_parameter_take(BasicString* parameter);
void string_parameter_give(BasicString* parameter, bool owned, BasicString* result);

// FRE(""): the free bytes of string space as BASIC counts it, between the characters and
// the descriptors of the segment string area, after compacting it (segment strings move).
int32_t string_space_free();

// ---- Substring and case functions ----------------------------------------------------------
// Each returns its operand itself when the value does not change, changes a reusable
// temporary (heap, temporary, not fixed, not borrowed) in place, or else returns a new
// temporary and consumes the operand.
BasicString* string_left(BasicString* s, int32_t n);
BasicString* string_right(BasicString* s, int32_t n);
BasicString* string_mid(BasicString* s, int32_t start, int32_t count, uint8_t count_given);
BasicString* string_ltrim(BasicString* s);
BasicString* string_rtrim(BasicString* s);
BasicString* string_upper(BasicString* s);
BasicString* string_lower(BasicString* s);

// ---- Searching and inspecting (operands not consumed) ---------------------------------------
// INSTR: 1-based position of `search` in `s` from `start`, or 0.
int32_t string_instr(int32_t start, BasicString* s, BasicString* search, uint8_t start_given);
// ASC: the byte at the 1-based position; outside 1..length raises error 5 and gives 0.
int32_t string_code_at(BasicString* s, int32_t position);
// The MID$ statement: overwrites characters of `target` in place; its length never changes.
// Does nothing while an error is pending.
void string_mid_replace(BasicString* target, int32_t start, int32_t count, BasicString* source,
                        uint8_t count_given);

// ---- Comparisons (bytes unsigned; operands not consumed) -----------------------------------
// Each returns BASIC_TRUE (-1) or BASIC_FALSE (0).
int32_t string_equal(BasicString* left, BasicString* right);
int32_t string_not_equal(BasicString* left, BasicString* right);
int32_t string_greater(BasicString* left, BasicString* right);
int32_t string_less(BasicString* left, BasicString* right);
int32_t string_less_equal(BasicString* left, BasicString* right);
int32_t string_greater_equal(BasicString* left, BasicString* right);
