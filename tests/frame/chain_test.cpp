// CHAIN reception, the command line and the file: which command lines announce a hand-over,
// what becomes of COMMAND$, the hand-over file and the working directory, and what happens
// when the file is missing, unreadable or names a directory that does not fit.
#include "program/program.h"
#include "runtime/platform/platform.h"
#include "tests/frame/chain_support.h"
#include "tools/testkit/testkit.h"

#include <cstring>
#include <iterator>
#include <vector>

using namespace chain_test;

namespace {

// True when the screen is the sender's 40-column one rather than the start-up screen.
bool received_screen() { return page_record(0)->width == 40; }

}  // namespace

// Each case rewrites three files: chain123.tmp holds the sender's 40-column screen, while
// chain999.tmp and chainabc.tmp are decoys that must survive. A hand-over is expected only when
// the line ends in the whole marker followed by chain, digits and .tmp; COMMAND$ then loses the
// marker and name together with the one character before them, so "x" goes just as the space after
// "one two" does.
TEST_F(ChainFolder, CommandLinesOfEveryShapeAnnounceAHandOverOnlyWithTheMarkerAndANumberedName) {
  // The labels' 31, 32 and 33 are lengths of the whole command line, 32 being this marker plus the
  // 12 characters of chain123.tmp.
  const std::string marker = CHAIN_MARKER;
  struct Case {
    const char* label;
    std::string command_line;
    // Whether the 40-column screen must come back, which also decides whether chain123.tmp is
    // deleted and the folder ends with 2 entries or 3.
    bool received;
    std::string after;  // COMMAND$ afterwards
  } cases[] = {
      {"empty (0 characters)", "", false, ""},
      {"31 characters ending in the name", marker.substr(1) + "chain123.tmp", false,
       marker.substr(1) + "chain123.tmp"},
      {"32: marker and name alone", marker + "chain123.tmp", true, ""},
      {"33: one character right before the marker", "x" + marker + "chain123.tmp", true, ""},
      {"arguments in front", "one two " + marker + "chain123.tmp", true, "one two"},
      {"an argument with its own space", "\"a b\" " + marker + "chain123.tmp", true, "\"a b\""},
      {"ends in .tmp without the marker", "notes.tmp", false, "notes.tmp"},
      {"a long line ending in the name without the marker",
       "some arguments here and chain123.tmp", false, "some arguments here and chain123.tmp"},
      {"the marker alone", marker, false, marker},
      {"the marker and chain alone", marker + "chain", false, marker + "chain"},
      {"the name does not end in .tmp", marker + "chain123.txt", false, marker + "chain123.txt"},
      {"the marker text differs", "(unique-tag:=/@*$+_)chain123.tmp", false,
       "(unique-tag:=/@*$+_)chain123.tmp"},
      {"letters for the number", marker + "chainabc.tmp", false, marker + "chainabc.tmp"},
      {"wildcards for the number", marker + "chain*?*.tmp", false, marker + "chain*?*.tmp"},
      {"one wildcard among digits", marker + "chain1?3.tmp", false, marker + "chain1?3.tmp"},
      {"a separator for a digit", marker + "chain/23.tmp", false, marker + "chain/23.tmp"},
  };
  // Built once with an empty directory, so reception never moves the working directory; the helper
  // resets the screen afterwards, so only a reception can bring back 40 columns.
  std::string file = forty_column_file("");
  for (const Case& c : cases) {
    // Back to the 80-column start-up screen, so received_screen reflects this case alone.
    screen_fresh();
    // Rewritten every time because a case that receives deletes it.
    write("chain123.tmp", file);
    write("chain999.tmp", "another program's hand-over");
    write("chainabc.tmp", "a file that merely looks like one");
    EXPECT_EQ(receive(c.command_line), 0) << c.label;
    EXPECT_EQ(command_line_text(), c.after) << c.label;
    EXPECT_EQ(received_screen(), c.received) << c.label;
    EXPECT_EQ(exists("chain123.tmp"), !c.received) << c.label;
    EXPECT_TRUE(exists("chain999.tmp")) << c.label;
    EXPECT_TRUE(exists("chainabc.tmp")) << c.label;
    // Counts every entry in the folder, so any file that reception made or removed changes the
    // count.
    auto files = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    EXPECT_EQ(files, c.received ? 2 : 3) << c.label << ": no other file made or deleted";
    EXPECT_EQ(fs::current_path(), folder) << c.label;
  }
}

// With no file of the announced name, reception still cuts COMMAND$ down to "arg", reports no
// error and leaves no file behind.
TEST_F(ChainFolder, MissingFileIsCreatedEmptyRestoresNothingAndIsDeleted) {
  print("the program's own text", true);
  EXPECT_EQ(receive("arg " + announcing("chain777.tmp")), 0);
  EXPECT_FALSE(exists("chain777.tmp"));
  EXPECT_EQ(command_line_text(), "arg");
  // Row 1 keeping the program's own line and the width staying 80 show that nothing was restored.
  EXPECT_EQ(row_text(page_record(0), 1), "the program's own text");
  EXPECT_EQ(page_record(0)->width, 80);
  EXPECT_EQ(fs::current_path(), folder);
}

// A folder bearing the hand-over name cannot be read as a file: an error is left pending, the
// folder stays, and COMMAND$ is cut all the same.
TEST_F(ChainFolder, NameThatIsAFolderRaisesAnErrorButStillShortensTheCommandLine) {
  fs::create_directory(folder / "chain555.tmp");
  int32_t error = receive(announcing("chain555.tmp"));
  EXPECT_NE(error, 0);
  EXPECT_TRUE(fs::is_directory(folder / "chain555.tmp"));
  EXPECT_EQ(command_line_text(), "");
  EXPECT_EQ(page_record(0)->width, 80);
  EXPECT_EQ(fs::current_path(), folder);
}

// The head names the folder next, then a DOS screen section whose mode SCREEN refuses; the
// directory has already changed when the section fails, so the test expects the move, the
// shortened command line, error 5 and the file kept.
TEST_F(ChainFolder, ErrorWhileRestoringKeepsTheFileButChangesDirectoryAndCommandLine) {
  fs::create_directory(folder / "next");
  std::string bytes = testkit::chain_head((folder / "next").string());
  testkit::chain_word_append(bytes, CHAIN_TAG_DOS_SCREEN);
  testkit::chain_word_append(bytes, 5);  // no such SCREEN mode: error 5
  testkit::chain_word_append(bytes, CHAIN_TAG_END);
  testkit::chain_word_append(bytes, 0);
  write("chain321.tmp", bytes);
  EXPECT_EQ(receive("a " + announcing("chain321.tmp")), 5);
  EXPECT_TRUE(exists("chain321.tmp"));
  EXPECT_EQ(fs::current_path(), folder / "next");
  EXPECT_EQ(command_line_text(), "a");
}

// The length word says how many following bytes are the directory; lengths from 0 to
// CHAIN_DIRECTORY_BUFFER - 1 are read, while one as large as the buffer, or a negative one, skips
// the rest of the file: nothing is restored, yet there is no error and the file is still deleted.
TEST_F(ChainFolder, DirectoryIsTakenUpToItsLengthAndTheBufferLimitsIt) {
  fs::create_directory(folder / "sub");
  const std::string sub = (folder / "sub").string();
  const std::string screen = [] {
    std::string s = forty_column_file("");
    // Words are four bytes, so 8 drops the format word and the zero length word.
    return s.substr(8);  // the screen sections and the terminator of an empty directory
  }();
  // Longer than any case takes, so each case cuts exactly the length it stores; the /no/such
  // prefix keeps even an accepted name from moving the working directory.
  std::string too_long = "/no/such/folder/" + std::string(CHAIN_DIRECTORY_BUFFER, 'd');
  struct Case {
    const char* label;
    int32_t length;           // the stored directory length
    std::string directory;    // the bytes that follow it
    fs::path working;         // the working directory afterwards
    bool restored;
  } cases[] = {
      {"the sender's folder", int32_t(sub.size()), sub, folder / "sub", true},
      {"a folder that does not exist", 11, "/no/such/12", folder, true},
      {"no directory", 0, "", folder, true},
      {"a zero byte ends the name", int32_t(sub.size()) + 5, sub + std::string(1, '\0') + "junk",
       folder / "sub", true},
      {"4,143 bytes: the buffer less its zero", CHAIN_DIRECTORY_BUFFER - 1,
       too_long.substr(0, CHAIN_DIRECTORY_BUFFER - 1), folder, true},
      {"4,144 bytes: one too many", CHAIN_DIRECTORY_BUFFER, too_long.substr(0, CHAIN_DIRECTORY_BUFFER),
       folder, false},
      {"a length of -1", -1, sub, folder, false},
      {"a length above 2^31", INT32_MIN, sub, folder, false},
  };
  for (const Case& c : cases) {
    // A previous case may have moved into sub.
    fs::current_path(folder);
    screen_fresh();
    std::string bytes;
    // The head is built by hand so the length word can take any value, negative ones included.
    testkit::chain_word_append(bytes, CHAIN_FORMAT);
    testkit::chain_word_append(bytes, c.length);
    write("chain246.tmp", bytes + c.directory + screen);
    // No case leaves an error, refused lengths included.
    EXPECT_EQ(receive("p " + announcing("chain246.tmp")), 0) << c.label;
    EXPECT_EQ(fs::current_path(), c.working) << c.label;
    EXPECT_EQ(received_screen(), c.restored) << c.label;
    EXPECT_FALSE(exists("chain246.tmp")) << c.label;
    EXPECT_EQ(command_line_text(), "p") << c.label;
  }
}

// The format word is overwritten with arbitrary bytes and the last word, the zero after the end
// tag, with junk; reception still restores and deletes.
TEST_F(ChainFolder, FormatNumberAndTerminatorAreNotChecked) {
  std::string bytes = forty_column_file("");
  bytes.replace(0, 4, "\x01\x02\x03\x04", 4);
  bytes.replace(bytes.size() - 4, 4, "junk", 4);
  write("chain100.tmp", bytes);
  EXPECT_EQ(receive(announcing("chain100.tmp")), 0);
  EXPECT_TRUE(received_screen());
  EXPECT_FALSE(exists("chain100.tmp"));
}

// The file names the test folder itself as its directory, so only the screen, COMMAND$ and the
// file change.
TEST_F(ChainFolder, ProgramEntryReceivesTheHandOverBeforeTheFirstStatement) {
  write("chain808.tmp", forty_column_file(folder.string()));
  command_line_set("name " + announcing("chain808.tmp"));
  program_enter();
  EXPECT_EQ(error_take(), 0);
  EXPECT_TRUE(received_screen());
  EXPECT_EQ(command_line_text(), "name");
  EXPECT_FALSE(exists("chain808.tmp"));
}

// The hand-overs that an outside report found skipped without a word: each stored value is
// one that its statement refuses, so the box of the first line reports it like any error.
TEST_F(ChainFolder, ProgramEntryReportsAStoredValueItsStatementRefusesAtTheFirstLine) {
  // Each list holds the words of one screen section, with values its statement refuses with error
  // 5.
  struct Case {
    const char* label;
    std::vector<int32_t> screen;
  } cases[] = {
      {"text 0 x 25", {CHAIN_TAG_DOS_SCREEN, 0, CHAIN_TAG_TEXT_SIZE, 0, 25}},
      {"page -1", {CHAIN_TAG_PAGE, -1}},
      {"image mode 32, 0 x 10", {CHAIN_TAG_IMAGE_SCREEN, 32, 0, 10}},
  };
  // Every box is answered yes, so a report lets the program go on.
  testkit::message_boxes_answer(IDYES);
  for (const Case& c : cases) {
    file_close(0, 0);  // a pending error leaves the file open, until the process ends
    screen_fresh();
    testkit::message_boxes_clear();
    std::string bytes = testkit::chain_head("");
    for (int32_t w : c.screen) testkit::chain_word_append(bytes, w);
    // The end tag and its zero word close the sections.
    testkit::chain_word_append(bytes, CHAIN_TAG_END);
    testkit::chain_word_append(bytes, 0);
    write("chain808.tmp", bytes);
    command_line_set("name " + announcing("chain808.tmp"));
    // The error that entry leaves pending surfaces only at this first statement's label, whose box
    // names Line:1.
    program_enter();
    program_label(1, 1);
    std::vector<testkit::ShownBox> shown = testkit::message_boxes_shown();
    ASSERT_EQ(shown.size(), 1u) << c.label;
    EXPECT_EQ(shown[0].caption, "Unhandled Error #5") << c.label;
    EXPECT_EQ(shown[0].text, "Line:1\nIllegal function call\nContinue?") << c.label;
    EXPECT_EQ(error_take(), 0) << c.label << ": the box took the error";
    // Kept, as with any error while restoring.
    EXPECT_TRUE(exists("chain808.tmp")) << c.label;
    EXPECT_EQ(command_line_text(), "name") << c.label;
  }
  testkit::message_boxes_clear();
}

// The three digits are TIMER's fraction times 999, rounded to the nearest whole with ties to the
// even neighbour, then raised to 100 when below it: 43200.125 gives 0.125 * 999 = 124.875, which
// rounds to 125, so chain125.tmp.
TEST(ChainWriter, FileNameComesFromTheFractionOfTimerWithThreeDigits) {
  struct Case {
    double timer;
    const char* name;
  } cases[] = {
      {43200.0, "chain100.tmp"},     // 0 is raised to 100
      {43200.05, "chain100.tmp"},    // 49.95 -> 50, raised to 100
      {43200.1, "chain100.tmp"},     // 99.9 -> 100
      {43200.125, "chain125.tmp"},   // 124.875 -> 125
      {43200.5, "chain500.tmp"},     // 499.5 -> 500, the even neighbour
      {43200.75, "chain749.tmp"},    // 749.25 -> 749
      {43200.999, "chain998.tmp"},   // 998.001 -> 998
      {100.9999, "chain999.tmp"},    // 998.9 -> 999
  };
  for (const Case& c : cases) EXPECT_EQ(testkit::chain_file_name(c.timer), c.name) << c.timer;
}

// A target's folder part, split at either / or \, is used as it is, even when relative (sub/next
// gives sub); a target with no folder takes the current one with a trailing separator removed,
// while a root folder stays /.
TEST(ChainWriter, DirectoryIsTheTargetsFolderOrTheCurrentOneWithoutTrailingSeparator) {
  struct Case {
    const char* target;
    const char* current;
    const char* directory;
  } cases[] = {
      {"next", "/home/user/progs/", "/home/user/progs"},
      {"next", "/home/user/progs", "/home/user/progs"},
      {"/opt/games/next", "/home/user", "/opt/games"},
      {"sub/next", "/home/user", "sub"},
      {"C:\\GAMES\\NEXT.EXE", "/home", "C:\\GAMES"},
      {"/next", "/home", "/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(testkit::chain_directory(c.target, c.current), c.directory) << c.target;
}
