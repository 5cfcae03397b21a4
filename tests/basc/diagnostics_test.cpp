// Sources that must not compile, and what basc must say about each: the table in
// compile_errors.txt holds each program and the diagnostics it gives, one per line, as
// "line:col: error: message" (the file name is left out). Every error of a program is
// listed, in order; warnings are listed too.
#include "basc/driver/front_end.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ErrorCase {
  std::string name;
  std::string source;
  std::string expected;
};

std::vector<ErrorCase> error_cases() {
  std::ifstream f(std::string(CSILLAG_SOURCE_DIR) + "/tests/basc/compile_errors.txt");
  std::vector<ErrorCase> cases;
  std::string line;
  ErrorCase* current = nullptr;
  bool in_expected = false;
  while (std::getline(f, line)) {
    if (line.rfind("=== ", 0) == 0) {
      cases.push_back({line.substr(4), "", ""});
      current = &cases.back();
      in_expected = false;
    } else if (line == "---" && current) {
      in_expected = true;
    } else if (current && in_expected) {
      if (!line.empty()) current->expected += line + "\n";
    } else if (current) {
      current->source += line + "\n";
    }
  }
  return cases;
}

// The diagnostics' first lines, without the file name.
std::string diagnostic_lines(const Compilation& c) {
  std::string out;
  for (const Diagnostic& d : c.diagnostics.list) {
    const char* kind = d.severity == Severity::ERROR ? "error" : "warning";
    out += std::to_string(d.at.line) + ":" + std::to_string(d.at.column) + ": " + kind + ": " + d.message + "\n";
  }
  return out;
}

TEST(CompileErrors, EachSourceGivesItsMessages) {
  const std::vector<ErrorCase> cases = error_cases();
  ASSERT_FALSE(cases.empty());
  for (const ErrorCase& c : cases) {
    Compilation result = compile_source("case.bas", c.source, Dialect::QBASIC);
    EXPECT_FALSE(result.ok) << c.name << " compiled";
    EXPECT_EQ(diagnostic_lines(result), c.expected) << c.name;
  }
}

TEST(CompileErrors, PrintedAsCompilersPrintThem) {
  Compilation c = compile_source("prog.bas", "10 PRINT \"a\"\n20 X = \"b\"\n30 GOTO 99\n", Dialect::QBASIC);
  EXPECT_EQ(diagnostics_text(c.diagnostics, c.source),
            "prog.bas:2:8: error: Type mismatch\n"
            "20 X = \"b\"\n"
            "       ^\n"
            "prog.bas:3:9: error: Label not defined: line 99\n"
            "30 GOTO 99\n"
            "        ^\n"
            "2 errors generated.\n");
}

TEST(CompileErrors, ManyErrorsStopAtTheLimitAndSaySo) {
  std::string source;
  for (int i = 0; i < 80; ++i) source += "PRINT )\n";
  Compilation c = compile_source("many.bas", source, Dialect::QBASIC);
  EXPECT_EQ(c.diagnostics.errors, 80);
  const std::string text = diagnostics_text(c.diagnostics, c.source);
  EXPECT_NE(text.find("30 more errors not shown"), std::string::npos);
  EXPECT_NE(text.find("80 errors generated."), std::string::npos);
}

}  // namespace
