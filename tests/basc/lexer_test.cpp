// Tokens: keywords as whole words, names with their suffixes, the forms of numbers, string
// literals, and the text kept after REM, ' and DATA.
#include "basc/lexer/token.h"
#include "basc/source/diagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The tokens of one line, each as "kind:text", joined by spaces.
std::string tokens_of(const std::string& line) {
  SourceText t = source_from_bytes("x.bas", line);
  Diagnostics d;
  std::string out;
  for (const Token& k : lex_line(t, 1, d)) {
    if (k.kind == TokenKind::END) break;
    if (!out.empty()) out += ' ';
    switch (k.kind) {
      case TokenKind::NAME: out += "N:" + k.text + (k.suffix ? std::string(1, k.suffix) : ""); break;
      case TokenKind::KEYWORD: out += "K:" + std::string(keyword_text(k.keyword)); break;
      case TokenKind::NUMBER: out += "#:" + std::to_string(k.number.value); break;
      case TokenKind::STRING: out += "S:" + k.text; break;
      case TokenKind::REMARK: out += "R:" + k.text; break;
      case TokenKind::DATA_TEXT: out += "D:" + k.text; break;
      case TokenKind::SYMBOL: out += "Y:" + token_describe(k); break;
      default: break;
    }
  }
  if (d.errors) out += " !errors";
  return out;
}

TEST(Lexer, Tokens) {
  struct Case {
    const char* line;
    const char* tokens;
  } cases[] = {
      {"print Total", "K:PRINT N:TOTAL"},                          // TO inside a name stays a name
      {"PRINTER = FORMAT", "N:PRINTER Y:'=' N:FORMAT"},
      {"name$ = date%", "N:NAME$ Y:'=' N:DATE%"},                  // a keyword with a suffix is a name
      {"a$ = LEFT$(b$, 1)", "N:A$ Y:'=' K:LEFT$ Y:'(' N:B$ Y:',' #:1.000000 Y:')'"},
      {"x.y = 2", "N:X.Y Y:'=' #:2.000000"},
      {"? 1", "K:PRINT #:1.000000"},
      {"IF a <> b AND c >= d OR e =< f THEN", "K:IF N:A Y:'<>' N:B K:AND N:C Y:'>=' N:D K:OR N:E Y:'<=' N:F K:THEN"},
      {"&HFF &O17 &17 1.5E3 1D2 .5 7#", "#:255.000000 #:15.000000 #:15.000000 #:1500.000000 #:100.000000 #:0.500000 #:7.000000"},
      {"PRINT \"open", "K:PRINT S:open"},                          // the line's end closes a literal
      {"REM a: b ' c", "K:REM R: a: b ' c"},
      {"X = 1 ' note: here", "N:X Y:'=' #:1.000000 R: note: here"},
      {"DATA 1, \"a:b\", c : PRINT", "K:DATA D:1, \"a:b\", c  Y:':' K:PRINT"},
      {"PRINT 1 @ 2", "K:PRINT #:1.000000 #:2.000000 !errors"},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens_of(c.line), c.tokens) << c.line;
}

TEST(Lexer, NumberForms) {
  SourceText t = source_from_bytes("x.bas", "1.23456789 40000 123456789012345678901 1E39\n");
  Diagnostics d;
  std::vector<Token> k = lex_line(t, 1, d);
  EXPECT_EQ(k[0].number.digits, 9);
  EXPECT_TRUE(k[0].number.has_point);
  EXPECT_EQ(k[1].number.integer, 40000u);
  EXPECT_TRUE(k[2].number.integer_overflow);
  EXPECT_DOUBLE_EQ(k[3].number.value, 1e39);  // beyond a SINGLE: only a DOUBLE holds it
  EXPECT_TRUE(std::isinf(k[3].number.single));
}

}  // namespace
