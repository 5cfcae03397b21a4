// The program in a pipe: the answers on standard input, the dialogue as it would look on
// the screen on standard output. Without a display and with pipes for input and output the
// run-time chooses the pipe by itself.
#include "tools/testkit/child_process.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int RUN_MS = 60000;  // generous: a sanitizer build on a loaded machine

const std::vector<std::string> NO_DISPLAY = {"DISPLAY", "CSILLAG_SCREEN"};

testkit::PipedRun csillag_piped(const std::string& input,
                                const std::vector<std::string>& env = NO_DISPLAY) {
  return testkit::child_run_piped({testkit::csillag_path()}, env, input, RUN_MS);
}

std::string lines(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// The rows of the last screen after the farewell: blank down to END's prompt on row 25.
std::string ending(int rows_used) {
  return lines({"Koszonom hogy hasznaltad a szoftvert!"}) + std::string(24 - rows_used, '\n') +
         "Press any key to continue\n";
}

const std::string FIRST_ROUND = lines({"Kerem adja meg a neve't: ? Anna", "Udvozlom Anna",
                                       "Hany csillagot szeretne?? 3", "***",
                                       "Ker me'g csillagot? (i\\n)", "? n"});

TEST(PipeDialogue, AnswersInTranscriptsOut) {
  std::string rounds = lines({"Kerem adja meg a neve't: ? Anna", "Udvozlom Anna"});
  for (int i = 0; i < 12; ++i)
    rounds += lines({"Hany csillagot szeretne?? 1", "*", "Ker me'g csillagot? (i\\n)", "? i"});
  rounds += lines({"Hany csillagot szeretne?? 2", "**", "Ker me'g csillagot? (i\\n)", "? n"});
  std::string loop_input = "Anna\n";
  for (int i = 0; i < 12; ++i) loop_input += "1\ni\n";
  loop_input += "2\nn\n";

  struct Case {
    const char* name;
    std::string input, output;
  } cases[] = {
      {"one round", "Anna\n3\nn\n", FIRST_ROUND + ending(7)},
      {"carriage returns and line feeds", "Anna\r\n3\r\nn\r\n", FIRST_ROUND + ending(7)},
      {"letters that are not a number are not taken", "Anna\nab1c2\nn\n",
       lines({"Kerem adja meg a neve't: ? Anna", "Udvozlom Anna", "Hany csillagot szeretne?? 12",
              "************", "Ker me'g csillagot? (i\\n)", "? n"}) +
           ending(7)},
      {"letters beyond ASCII", "P\xc3\xa9ter \xc5\x90rs\n0\nn\n",
       lines({"Kerem adja meg a neve't: ? P\xc3\xa9ter \xc3\x96rs",
              "Udvozlom P\xc3\xa9ter \xc3\x96rs", "Hany csillagot szeretne?? 0", "",
              "Ker me'g csillagot? (i\\n)", "? n"}) +
           ending(7)},
      {"rows scroll off the top and out", loop_input, rounds + ending(23)},
      {"end of input in the middle of an INPUT", "Anna\n4", 
       lines({"Kerem adja meg a neve't: ? Anna", "Udvozlom Anna", "Hany csillagot szeretne?? 4"})},
      {"no input at all", "", lines({"Kerem adja meg a neve't: ?"})},
  };
  for (const Case& c : cases) {
    testkit::PipedRun run = csillag_piped(c.input);
    ASSERT_TRUE(run.end.ended) << c.name << ": still running";
    EXPECT_TRUE(run.end.exited) << c.name << ": signal " << run.end.signal;
    EXPECT_EQ(run.end.code, 0) << c.name << "\n" << run.errors;
    EXPECT_EQ(run.output, c.output) << c.name;
  }
}

TEST(PipeDialogue, ChosenByTheSettingEvenWithADisplaySet) {
  testkit::PipedRun run =
      csillag_piped("Anna\n3\nn\n", {"CSILLAG_SCREEN=pipe", "DISPLAY=:31999"});
  ASSERT_TRUE(run.end.ended);
  EXPECT_EQ(run.end.code, 0) << run.errors;
  EXPECT_EQ(run.output, FIRST_ROUND + ending(7));
}

// Junk, a cut escape sequence and a paste far longer than any answer: the program ends with
// the input, and nothing but text and new lines comes out.
TEST(PipeDialogue, JunkAndHugePastesEndCleanly) {
  std::mt19937 random(12345);
  std::string junk(200000, '\0');
  for (char& c : junk) c = char(random() & 0xFF);
  struct Case {
    const char* name;
    std::string input;
  } cases[] = {
      {"binary junk", junk},
      {"a cut escape sequence", "Anna\x1b[1;"},
      {"a 1 MB paste", std::string(1 << 20, 'a')},
  };
  for (const Case& c : cases) {
    testkit::PipedRun run = csillag_piped(c.input);
    ASSERT_TRUE(run.end.ended) << c.name << ": still running";
    EXPECT_TRUE(run.end.exited) << c.name << ": signal " << run.end.signal;
    EXPECT_EQ(run.end.code, 0) << c.name << "\n" << run.errors;
    EXPECT_EQ(run.output.rfind("Kerem adja meg a neve't: ? ", 0), 0u) << c.name;
    for (unsigned char b : run.output) EXPECT_TRUE(b == '\n' || b >= 0x20) << c.name << " byte " << int(b);
  }
}

}  // namespace
