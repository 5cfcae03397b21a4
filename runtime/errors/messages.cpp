// The message tables: every BASIC error number that has a text, in ascending order, and the
// critical numbers with the caption and text of the box that ends the process.
#include "runtime/errors/errors.h"
#include "runtime/errors/errors_internal.h"

#include <algorithm>
#include <iterator>

namespace {

// One entry for each error number that has a message of its own.
struct ErrorMessage {
  int32_t number;
  const char* text;
};

// Must stay in ascending order of number, because error_message finds entries by binary search. An
// entry out of order would make lookups for nearby numbers miss and fall back to "Unprintable
// error". Numbers left out, such as 11 or 15, get that fallback.
constexpr ErrorMessage ERROR_MESSAGES[] = {
    {1, "NEXT without FOR"},
    {2, "Syntax error"},
    {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {8, "Label not defined"},
    {9, "Subscript out of range"},
    {10, "Duplicate definition"},
    {12, "Illegal in direct mode"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {16, "String formula too complex"},
    {17, "Cannot continue"},
    {18, "Function not defined"},
    {19, "No RESUME"},
    {20, "RESUME without error"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {26, "FOR without NEXT"},
    {27, "Out of paper"},
    {28, "Out of stack space"},
    {29, "WHILE without WEND"},
    {30, "WEND without WHILE"},
    {33, "Duplicate label"},
    {35, "Subprogram not defined"},
    {37, "Argument-count mismatch"},
    {38, "Array not defined"},
    {40, "Variable required"},
    {50, "FIELD overflow"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {56, "FIELD statement active"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {69, "Communication-buffer overflow"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {73, "Feature unavailable"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {258, "Invalid handle"},
    {300, "Memory region out of range"},
    {301, "Invalid size"},
    {302, "Source memory region out of range"},
    {303, "Destination memory region out of range"},
    {304, "Source and destination memory regions out of range"},
    {305, "Source memory has been freed"},
    {306, "Destination memory has been freed"},
    {307, "Memory already freed"},
    {308, "Memory has been freed"},
    {309, "Memory not initialized"},
    {310, "Source memory not initialized"},
    {311, "Destination memory not initialized"},
    {312, "Source and destination memory not initialized"},
    {313, "Source and destination memory have been freed"},
};
// Guards the count, so adding or removing an entry means updating this number too.
static_assert(std::size(ERROR_MESSAGES) == 69);

// Ranges are inclusive and are checked in order, with the first match winning. 260 and 261 share
// one box. 502 to 518 have a null caption, so error_critical shows the number minus 500, for
// example 510 as "Critical Error #10". 257 always shows the fixed caption "Critical Error #1".
// Number 11 has its text here, so it needs no entry in the message table.
constexpr CriticalError CRITICAL_ERRORS[] = {
    {11, 11, "Critical Error", "Division by zero"},
    {256, 256, "Critical Error", "Out of stack space"},
    {257, 257, "Critical Error #1", "Out of memory"},
    {259, 259, "Critical Error", "Cannot find dynamic library file"},
    {260, 261, "Critical Error", "Sub/Function does not exist in dynamic library"},
    {262, 262, "Critical Error", "Function unavailable in VELDRA"},
    {263, 263, "Critical Error", "Paths/Filename illegal in VELDRA"},
    {270, 270, "Critical Error", "_GL command called outside of SUB _GL's scope"},
    {271, 271, "Critical Error", "END/SYSTEM called within SUB _GL's scope"},
    {502, 518, nullptr, "Out of memory"},
};

}  // namespace

// lower_bound returns the first entry whose number is not less than the one asked for. For 15 it
// lands on 16, the numbers differ, and the fallback text is returned.
const char* error_message(int32_t number) {
  auto it = std::lower_bound(std::begin(ERROR_MESSAGES), std::end(ERROR_MESSAGES), number,
                             [](const ErrorMessage& m, int32_t n) { return m.number < n; });
  if (it != std::end(ERROR_MESSAGES) && it->number == number) return it->text;
  return "Unprintable error";
}

// A linear scan, so the ranges need not be sorted. A number in no range returns null, which
// error_raise takes to mean the error is not critical.
const CriticalError* critical_error_find(int32_t number) {
  for (const CriticalError& c : CRITICAL_ERRORS)
    if (number >= c.first && number <= c.last) return &c;
  return nullptr;
}
