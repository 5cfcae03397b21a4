// The string part of start-up: CommandLine from the arguments, COMMAND$, and the permanent
// strings.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

// The program path in the first argument is dropped, and the rest are joined with one space each.
// An empty argument therefore leaves a lone separator, as in " b", and no arguments give an empty
// line. Bytes above 127 pass through unchanged.
TEST(StringStartup, CommandLineJoinsArgumentsAfterTheProgramPath) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{}, ""},
      {{"/bin/csillag"}, ""},
      {{"/bin/csillag", "one"}, "one"},
      {{"/bin/csillag", "two words", "x"}, "two words x"},
      {{"p", "", "b"}, " b"},
      {{"p", "\xE1rv\xEDz"}, "\xE1rv\xEDz"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    // The array ends with a null pointer, as argv in main does.
    argv.push_back(nullptr);
    // This test has no fixture, so each case discards the memory that the previous start-up built.
    strings_memory_discard();
    string_startup(int(c.args.size()), argv.data());
    EXPECT_EQ(text(CommandLine), c.expected) << c.expected;
    EXPECT_EQ(CommandLine->is_temporary, 0);
    // COMMAND$ hands out a fresh temporary copy, so the statement sweep never consumes the
    // permanent CommandLine.
    BasicString* copy = string_command_line();
    EXPECT_NE(copy, CommandLine);
    EXPECT_EQ(copy->is_temporary, 1);
    EXPECT_EQ(text(copy), c.expected);
    EXPECT_EQ(memory_violation(), "");
  }
}

TEST(StringStartup, MakesThePermanentStringsAndTheOpcodeMessage) {
  char program[] = "csillag";
  char* argv[] = {program, nullptr};
  strings_memory_discard();
  string_startup(1, argv);
  // The length of 20 counts a trailing NUL byte, so memcmp compares that byte too.
  EXPECT_EQ(UnknownOpcodeMessage->length, 20);
  EXPECT_EQ(std::memcmp(UnknownOpcodeMessage->chars, "Unknown Opcode (  )\0", 20), 0);
  EXPECT_EQ(UnknownOpcodeMessage->is_temporary, 0);
  EXPECT_EQ(PermanentEmptyString->in_segment_area, 1);
  EXPECT_EQ(text(PermanentSpaceString), " ");
  // A mark of 1 means only the sentinel slot is in the temporaries list.
  EXPECT_EQ(string_temporary_mark(), 1u) << "start-up leaves no temporaries";
  EXPECT_NE(ScratchStack.base, nullptr);
}
