// Programs saved in the interpreter's tokenised and protected forms: hand-made lines for each
// kind of token, damaged files, and (where PC-BASIC is installed) the corpus's line-numbered
// programs saved by it in both forms, compiled and run like their text.
#include "basc/driver/front_end.h"
#include "basc/source/tokenised.h"
#include "tools/testkit/child_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A tokenised file of one line numbered 10 holding `tokens`.
std::string one_line_file(const std::string& tokens) {
  std::string file = "\xFF";
  file += std::string("\x00\x12", 2);  // the link: any non-zero address
  file += std::string("\x0A\x00", 2);  // 10
  file += tokens;
  file += '\0';
  file += std::string("\x00\x00\x1A", 3);
  return file;
}

std::string listing_of(const std::string& file) {
  std::string text, error;
  EXPECT_TRUE(tokenised_to_text(file, &text, &error)) << error;
  return text;
}

struct LineCase {
  const char* what;
  std::string tokens;
  const char* text;
};

TEST(Tokenised, EachKindOfTokenListsAsTheInterpreterShowsIt) {
  using namespace std::string_literals;
  const LineCase cases[] = {
      {"small constants", "\x91 \x11,\x1B,\x0F\x0B,\x0F\xFF"s, "10 PRINT 0,10,11,255\r\n"},
      {"integers", "A=\x1C\x00\x01:B=\xEA\x1C\xFF\x7F"s, "10 A=256:B=-32767\r\n"},
      {"hex and octal", "A=\x0C\x1F\x00+\x0B\x0F\x00"s, "10 A=&H1F+&O17\r\n"},
      {"single", "A=\x1D\x00\x00\x40\x81"s, "10 A=1.5!\r\n"},
      {"single past an integer", "A=\x1D\x00\x50\x43\x91"s, "10 A=100000!\r\n"},
      {"a tenth", "A=\x1D\xCD\xCC\x4C\x7D"s, "10 A=0.1!\r\n"},
      {"double", "A#=\x1F\x00\x00\x00\x00\x00\x00\x40\x81"s, "10 A#=1.5#\r\n"},
      {"double with exponent", "A#=\x1F\x00\x00\x00\x00\x00\x00\x00\xC9"s, "10 A#=4.722366482869645D+21#\r\n"},
      {"zero single", "A=\x1D\x00\x00\x00\x00"s, "10 A=0!\r\n"},
      {"line numbers", "\x89 \x0E\xE9\xFF:\x8D \x0E\x0A\x00"s, "10 GOTO 65513:GOSUB 10\r\n"},
      {"ELSE without its colon", "\x8B A \xCD 5:\xA1 6"s, "10 IF A THEN 5 ELSE 6\r\n"},
      {"apostrophe", "\x91 1 :\x8F\xD9 x:\x91"s, "10 PRINT 1 ' x:\x91\r\n"},
      {"REM keeps its bytes", "\x8F a\x91\"b:"s, "10 REM a\x91\"b:\r\n"},
      {"WHILE's spare plus", "\xB1\xE9 A\xE8\x14:\xB2"s, "10 WHILE A<3:WEND\r\n"},
      {"DATA up to a colon", "\x84 1,\"a:b\",\x91 x:\x91"s, "10 DATA 1,\"a:b\",\x91 x:PRINT\r\n"},
      {"strings keep their bytes", "\x91 \"\x81\xFF\x8F\""s, "10 PRINT \"\x81\xFF\x8F\"\r\n"},
      {"functions with parentheses", "\x91 \xCE\x12);\xD2\x13)"s, "10 PRINT TAB(1);SPC(2)\r\n"},
      {"two-byte tokens", "X$=\xFF\x81(A$,\x12)+\xFF\x96(\x0F\x41)+\xFD\x84(\x12)+\xFE\x8D"s,
       "10 X$=LEFT$(A$,1)+CHR$(65)+MKI$(1)+DATE$\r\n"},
      {"operators", "A=\x12\xE9\x13\xEA\x14\xEB\x15\xEC\x16\xED\x17\xF4\x18 \xF3 \x19"s,
       "10 A=1+2-3*4/5^6\\7 MOD 8\r\n"},
      {"FN runs on into its name", "\x97 \xD1\x41(X)=X"s, "10 DEF FNA(X)=X\r\n"},
      {"keywords against names get a blank", "\x82I=\x12\xCC\x1A:\x91I"s, "10 FOR I=1 TO 9:PRINT I\r\n"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(listing_of(one_line_file(c.tokens)), c.text) << c.what;
}

TEST(Tokenised, LinesFollowEachOtherAndTheEndIsTheZeroLink) {
  using namespace std::string_literals;
  const std::string file = "\xFF\x10\x12\x0A\x00\x81\x00\x20\x12\x14\x00\x90\x00\x00\x00"s;
  EXPECT_EQ(listing_of(file), "10 END\r\n20 STOP\r\n");
  // Bytes running out between lines end the program too, as does a lone Ctrl+Z.
  EXPECT_EQ(listing_of(file.substr(0, 13)), "10 END\r\n20 STOP\r\n");
  EXPECT_EQ(listing_of(file.substr(0, 13) + "\x1A"), "10 END\r\n20 STOP\r\n");
}

TEST(Tokenised, DamagedFilesAreRefusedWithTheirPlace) {
  using namespace std::string_literals;
  struct Damaged {
    std::string file;
    const char* message;
  };
  const Damaged cases[] = {
      {"\xFF\x10\x12\x0A"s, "damaged tokenised program: the file ends inside a line's header at byte 1"},
      {"\xFF\x10\x12\x0A\x00\x91"s, "damaged tokenised program: the file ends inside a line at byte 6"},
      {"\xFF\x10\x12\x0A\x00\x91\x1D\x00"s, "damaged tokenised program: a number is cut short at byte 6"},
      {"\xFF\x10\x12\x0A\x00\x89\x0D\x00\x12\x00"s,
       "damaged tokenised program: a line's memory address stands where a line number belongs at byte 6"},
      {"\xFF\x10\x12\x0A\x00\xF8\x00"s, "damaged tokenised program: unknown keyword code at byte 5"},
      {"\xFF\x10\x12\x0A\x00\xFE\x20\x00"s, "damaged tokenised program: unknown keyword code at byte 5"},
      {"\xFF\x10\x12\x0A\x00\x01\x00"s, "damaged tokenised program: unknown keyword code at byte 5"},
  };
  for (const Damaged& c : cases) {
    std::string text, error;
    EXPECT_FALSE(tokenised_to_text(c.file, &text, &error));
    EXPECT_EQ(error, c.message);
  }
  // Every cut of a good file either lists or is refused; none reads past the end.
  const std::string good = one_line_file("\x91 \x1F\x00\x00\x00\x00\x00\x00\x40\x81;\xFF\x81(\"a\",\x12)");
  for (size_t n = 1; n <= good.size(); ++n) {
    std::string text, error;
    if (!tokenised_to_text(good.substr(0, n), &text, &error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(Tokenised, TheCipherIsUndoneAndAProtectedFileListsAsItsPlainForm) {
  std::mt19937 random(7);
  std::string bytes(1000, '\0');
  for (char& b : bytes) b = char(random());
  EXPECT_EQ(protected_decipher(protected_encipher(bytes)), bytes);
  EXPECT_NE(protected_encipher(bytes), bytes);
  const std::string plain = one_line_file("\x91 \"hi\"");
  const std::string locked = "\xFE" + protected_encipher(plain.substr(1));
  EXPECT_EQ(listing_of(locked), "10 PRINT \"hi\"\r\n");
}

TEST(Tokenised, TheCompilerTakesTheSavedFormsAndRefusesADamagedOne) {
  const std::string file = one_line_file("\x91 \xCE\x12);\"hi\"");
  Compilation c = compile_source("saved.bas", file, Dialect::GW);
  EXPECT_TRUE(c.ok) << diagnostics_text(c.diagnostics, c.source);
  Compilation locked = compile_source("locked.bas", "\xFE" + protected_encipher(file.substr(1)), Dialect::GW);
  EXPECT_TRUE(locked.ok) << diagnostics_text(locked.diagnostics, locked.source);
  Compilation damaged = compile_source("damaged.bas", file.substr(0, 8), Dialect::GW);
  EXPECT_FALSE(damaged.ok);
  EXPECT_NE(diagnostics_text(damaged.diagnostics, damaged.source).find("damaged tokenised program"),
            std::string::npos);
}

// --- the corpus saved by PC-BASIC ---

constexpr int RUN_MS = 60000;
const char* const PCBASIC = "/usr/bin/pcbasic";

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string temporary_folder() {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/basc-tokenised.XXXXXX";
    folder = mkdtemp(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
  }
  return folder;
}

// PC-BASIC's save of a text program in the form `form` ("B" tokenised, "P" protected).
std::string saved_by_pcbasic(const std::string& source, const std::string& name, const char* form) {
  const std::string out = temporary_folder() + "/" + name + "." + form + ".BAS";
  testkit::PipedRun r = testkit::child_run_piped(
      {PCBASIC, std::string("--convert=") + form, source, out}, {"DISPLAY"}, "", RUN_MS);
  EXPECT_TRUE(r.end.exited && r.end.code == 0) << r.output << r.errors;
  return out;
}

std::string corpus(const std::string& name) { return std::string(CSILLAG_SOURCE_DIR) + "/tests/basc/corpus/" + name; }

TEST(TokenisedByPcBasic, TheCorpusProgramsCompileFromTheirSavedForms) {
  if (access(PCBASIC, X_OK) != 0) GTEST_SKIP() << "PC-BASIC is not installed";
  // Programs of many keywords, number forms and DATA.
  for (const char* name : {"arithmetic", "classic_sieve", "data_read", "def_fn", "gw_precision", "math",
                           "print_using_fields", "strings_gw", "swap_mid", "input_forms"}) {
    const std::string saved = saved_by_pcbasic(corpus(name) + ".bas", name, "B");
    Compilation c = compile_source(saved, file_bytes(saved), Dialect::GW);
    EXPECT_TRUE(c.ok) << name << "\n" << diagnostics_text(c.diagnostics, c.source);
  }
}

TEST(TokenisedByPcBasic, ProgramsRunFromTheirSavedFormsAsFromTheirText) {
  if (access(PCBASIC, X_OK) != 0) GTEST_SKIP() << "PC-BASIC is not installed";
  for (const char* name : {"gw_precision", "classic_hilo"}) {
    for (const char* form : {"B", "P"}) {
      const std::string saved = saved_by_pcbasic(corpus(name) + ".bas", name, form);
      const std::string executable = temporary_folder() + "/" + name + form;
      testkit::PipedRun built =
          testkit::child_run_piped({BASC_PATH, "--dialect=gw", saved, "-o", executable}, {}, "", RUN_MS);
      ASSERT_TRUE(built.end.exited && built.end.code == 0) << built.output << built.errors;
      testkit::PipedRun ran = testkit::child_run_piped(
          {executable}, {"DISPLAY", "CSILLAG_SCREEN=pipe"}, file_bytes(corpus(name) + ".in"), RUN_MS);
      EXPECT_EQ(ran.output, file_bytes(corpus(name) + ".out")) << name << " saved as " << form;
    }
  }
}

}  // namespace
