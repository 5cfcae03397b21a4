// The compiled program's entry steps and statement frame: its variables, the temporary-
// string mark, literals, and the statement-end sweep.
#include "program/program.h"
#include "runtime/errors/errors.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Starts the string run-time once per test process, because every test calls this; later calls
// return at once through the static flag.
void start_strings() {
  static bool started = false;
  if (started) return;
  char program[] = "csillag";
  char* argv[] = {program, nullptr};
  string_startup(1, argv);
  started = true;
}

}  // namespace

TEST(ProgramEntry, CreatesEmptyVariablesAndTakesTheMark) {
  start_strings();
  // A temporary made before program_enter, so the mark taken at entry already counts an earlier
  // statement's temporary.
  BasicString* early = string_from_text("an earlier statement's temporary");
  program_enter();
  // program_enter records the current temporary mark in TempMark; the statement-end sweep later
  // releases temporaries down to it.
  EXPECT_EQ(TempMark, string_temporary_mark());
  for (BasicString* v : {NameStr, SStr, AStr}) {
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->length, 0);
    EXPECT_EQ(v->is_temporary, 0);
    EXPECT_EQ(v->in_segment_area, 0);
  }
  ASSERT_NE(NValue, nullptr);
  EXPECT_EQ(*NValue, 0.0f);
  // Re-entry keeps the variables and their values.
  BasicString* name = NameStr;
  // The four-letter literal gives NameStr a length of 4, which re-entry must keep.
  string_assign(NameStr, program_literal("Bela"));
  *NValue = 3.0f;
  program_enter();
  EXPECT_EQ(NameStr, name);
  EXPECT_EQ(NameStr->length, 4);
  EXPECT_EQ(*NValue, 3.0f);
  string_release_temporaries(1, 0);
  (void)early;
}

TEST(ProgramEntry, LiteralIsABorrowedTemporaryOfItsLength) {
  start_strings();
  static const char text[] = "Hany csillagot szeretne?";
  BasicString* s = program_literal(text);
  // "Hany csillagot szeretne?" has 24 characters, and the literal points at the caller's bytes
  // instead of copying them.
  EXPECT_EQ(s->length, 24);
  EXPECT_EQ(s->chars, reinterpret_cast<const uint8_t*>(text));
  EXPECT_EQ(s->is_borrowed, 1);
  EXPECT_EQ(s->is_temporary, 1);
  string_release_temporaries(1, 0);
}

TEST(ProgramEntry, StatementEndReleasesTemporariesToTheMark) {
  start_strings();
  program_enter();
  uint32_t mark = TempMark;
  // Three temporaries follow the mark: the repeat (assigned to SStr), the byte string, and the
  // concatenation of two literals.
  string_assign(SStr, string_repeat(5, '*'));
  string_from_bytes("i", 1);
  string_concat(program_literal("a"), program_literal("b"));
  store_release(EventFlag, 0);
  EXPECT_FALSE(program_statement_end(9));
  EXPECT_EQ(string_temporary_mark(), mark);
  // SStr still reads "*****" after the sweep, so the assignment did not leave it resting on a
  // released temporary.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(SStr->chars), size_t(SStr->length)), "*****");
}

TEST(ProgramEntry, EnteredForAnErrorHandlerItHasNotEndsWithExitCode99) {
  start_strings();
  // EXPECT_EXIT runs the block in a child process, so exit code 99 ends only that child and not
  // the test run.
  EXPECT_EXIT(
      {
        HandlerEntry = 1;
        program_enter();
      },
      testing::ExitedWithCode(99), "");
}
