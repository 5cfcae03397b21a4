// The string part of start-up: string memory, the first scratch block, the permanent
// strings and CommandLine. Everything made here lives until the process ends.
#include "runtime/strings/strings_internal.h"

#include <cstring>

BasicString* PermanentEmptyString = nullptr;
BasicString* PermanentSpaceString = nullptr;
BasicString* UnknownOpcodeMessage = nullptr;
BasicString* CommandLine = nullptr;

namespace {

constexpr char UNKNOWN_OPCODE_TEXT[] = "Unknown Opcode (  )";  // 19 characters and a zero

// The arguments after the program's path joined by single spaces; the shell's quoting is
// not restored.
BasicString* command_line_build(int argc, char** argv) {
  if (argc < 2) return string_new(0, 0);
  size_t length = size_t(argc - 2);
  for (int i = 1; i < argc; ++i) length += std::strlen(argv[i]);
  // string_new ends the process for a length that does not fit the length field.
  BasicString* s = string_new(length > UINT32_MAX ? UINT32_MAX : uint32_t(length), 0);
  uint8_t* at = s->chars;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) *at++ = ' ';
    size_t n = std::strlen(argv[i]);
    std::memcpy(at, argv[i], n);
    at += n;
  }
  return s;
}

}  // namespace

void string_startup(int argc, char** argv) {
  scratch_startup();
  strings_memory_init(STRING_HEAP_INITIAL_SIZE);
  UnknownOpcodeMessage = string_new(sizeof UNKNOWN_OPCODE_TEXT, 0);
  std::memcpy(UnknownOpcodeMessage->chars, UNKNOWN_OPCODE_TEXT, sizeof UNKNOWN_OPCODE_TEXT);
  CommandLine = command_line_build(argc, argv);
}
