// Tokens: what the lexer makes of one source line. Names are upper-cased (BASIC ignores
// case) and keep their type suffix apart; numbers keep how they were written, since their
// type follows from it; string literals, remarks and DATA text are code page 437 bytes.
#pragma once

#include "basc/lexer/keywords.h"
#include "basc/source/source.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TokenKind : uint8_t {
  END,        // end of the line
  NAME,       // a variable, array, label or FN function name
  KEYWORD,
  NUMBER,
  STRING,     // a quoted literal
  SYMBOL,     // an operator or punctuation mark
  REMARK,     // REM or ' and the rest of the line
  DATA_TEXT,  // the raw items after DATA, up to a colon outside quotes or the line's end
};

// Two-character comparison symbols; single characters are themselves.
constexpr int32_t SYMBOL_LESS_EQUAL = 256;
constexpr int32_t SYMBOL_GREATER_EQUAL = 257;
constexpr int32_t SYMBOL_NOT_EQUAL = 258;

// A numeric literal as written.
struct NumberLiteral {
  uint64_t integer = 0;        // the value of an integer form (no point, no exponent)
  double value = 0;            // the value, nearest DOUBLE
  float single = 0;            // the value, nearest SINGLE (rounded once, from the text)
  int16_t digits = 0;          // significant digits of the mantissa (leading zeros not counted)
  uint8_t radix = 10;          // 10, 16 (&H) or 8 (&O or & alone)
  bool has_point = false;
  char exponent = 0;           // 'E', 'D' or 0
  char suffix = 0;             // '%', '&', '!', '#' or 0
  bool integer_overflow = false;   // an integer form beyond 64 bits
  bool exponent_overflow = false;  // the value is too large for a DOUBLE
};

struct Token {
  TokenKind kind = TokenKind::END;
  SourcePosition at;
  int32_t length = 0;          // characters of source it covers
  Keyword keyword = KW_NONE;
  int32_t symbol = 0;
  char suffix = 0;             // a NAME's type suffix: '%', '&', '!', '#', '$' or 0
  std::string text;            // NAME: upper case, without the suffix; STRING, REMARK, DATA_TEXT: bytes
  NumberLiteral number;
};

struct Diagnostics;
struct SourceText;

// The tokens of line `line` (1-based) of the text, ending with an END token. Characters that
// can begin no token are reported and skipped; a string literal's characters that code page
// 437 lacks are reported as warnings.
std::vector<Token> lex_line(const SourceText& text, int32_t line, Diagnostics& diagnostics);
// The same into `tokens`, which keeps its memory from one line to the next.
void lex_line_into(const SourceText& text, int32_t line, Diagnostics& diagnostics, std::vector<Token>& tokens);

// How a token reads in a message: "PRINT", "'('", "end of line", "name X".
std::string token_describe(const Token& t);
