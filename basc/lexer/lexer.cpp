// The lexer: one line at a time, since a BASIC statement never spans lines. Keywords are
// whole words (a name containing one stays a name); after REM, ' and DATA the rest is kept
// as text, not tokens.
#include "basc/lexer/token.h"

#include "basc/source/diagnostics.h"
#include "runtime/util/code_page.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool is_letter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
bool is_type_suffix(uint8_t c) { return c == '%' || c == '&' || c == '!' || c == '#' || c == '$'; }

// Scans the line s with the cursor i, appending to the caller's tokens. Each scanner moves i past
// its token before calling add, which measures the token from start to i.
struct LineLexer {
  const SourceText& text;
  const std::string& s;
  int32_t line;
  Diagnostics& diagnostics;
  size_t i = 0;
  std::vector<Token>& tokens;

  // Past the end it answers 0, so lookahead such as at(i + 1) never reads outside the line.
  uint8_t at(size_t k) const { return k < s.size() ? uint8_t(s[k]) : 0; }

  Token& add(TokenKind kind, size_t start) {
    Token t;
    t.kind = kind;
    t.at = {line, int32_t(start) + 1};
    t.length = int32_t(i - start);
    tokens.push_back(std::move(t));
    return tokens.back();
  }

  void warn_inexact(size_t first, size_t last) {
    for (const InexactCharacter& c :
         source_inexact_between(text, line, int32_t(first) + 1, int32_t(last) + 1)) {
      diagnostic_warning(diagnostics, c.at,
                         "'" + utf8(c.original) + "' (U+" + hex(c.original) + ") is not in code page 437; it becomes '" +
                             utf8(unicode_from_cp437(c.shown)) + "'");
    }
  }

  // Standard UTF-8 encoding for diagnostics: U+00E9 becomes the bytes C3 A9.
  static std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
    return out;
  }

  static std::string hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04X", unsigned(c));
    return buffer;
  }

  // The rest of the line from `start` as a REMARK.
  void remark(size_t start, size_t text_start) {
    // Moving i to the end stops run(). The text begins at text_start, so after REM it keeps any
    // blank that follows the word.
    i = s.size();
    Token& t = add(TokenKind::REMARK, start);
    t.text = s.substr(text_start);
  }

  // DATA's items: raw up to a colon outside quotes.
  void data_text() {
    // A quote toggles quoting, so a colon inside a quoted item is kept. The ending colon is not
    // consumed and is lexed next as a symbol, and trailing blanks stay in the text.
    size_t start = i;
    bool quoted = false;
    while (i < s.size()) {
      uint8_t c = at(i);
      if (c == '"') quoted = !quoted;
      if (c == ':' && !quoted) break;
      ++i;
    }
    warn_inexact(start, i);
    Token& t = add(TokenKind::DATA_TEXT, start);
    t.text = s.substr(start, i - start);
  }

  void name() {
    size_t start = i;
    while (is_letter(at(i)) || is_digit(at(i)) || at(i) == '.') ++i;
    // Upper case, with room for a '$' behind: the spelling keywords are looked up by.
    char upper[64];
    const size_t length = i - start;
    // Words of 63 characters or more skip the buffer and are never keywords. Up to 62 leave room
    // for the '$' added below.
    const bool short_word = length + 1 < sizeof upper;
    if (short_word)
      for (size_t k = 0; k < length; ++k) upper[k] = char(std::toupper(uint8_t(s[start + k])));
    char suffix = 0;
    if (is_type_suffix(at(i))) suffix = char(at(i));
    // With '$', the word is looked up including it, e.g. x$ as X$. When that is some keyword's
    // spelling, the '$' becomes part of the keyword token.
    if (suffix == '$' && short_word) {
      upper[length] = '$';
      Keyword k = keyword_find(std::string_view(upper, length + 1));
      if (k != KW_NONE) {
        ++i;
        Token& t = add(TokenKind::KEYWORD, start);
        t.keyword = k;
        return;
      }
    }
    // A keyword with a type suffix that is no keyword's spelling is a variable: name$ and
    // date% are names. A '#' after a keyword is a file number (PRINT#1), and '&' before H,
    // O or a digit a constant.
    bool suffixed_name = suffix == '$' || suffix == '%' || suffix == '!' ||
                         (suffix == '&' && !is_digit(at(i + 1)) && std::toupper(at(i + 1)) != 'H' &&
                          std::toupper(at(i + 1)) != 'O');
    // For '#', and for '&' before a constant, the bare word is still looked up. A keyword followed
    // by &H10 stays a keyword, and PRINT#1 leaves '#' for the symbol scanner.
    Keyword k = suffixed_name || !short_word ? KW_NONE : keyword_find(std::string_view(upper, length));
    if (k != KW_NONE) {
      Token& t = add(TokenKind::KEYWORD, start);
      t.keyword = k;
      if (k == KW_REM) remark(start, i);
      else if (k == KW_DATA) {
        while (at(i) == ' ' || at(i) == '\t') ++i;
        data_text();
      }
      return;
    }
    // end excludes the suffix, so the token's text is the upper-cased name alone, while its length
    // also covers the suffix.
    const size_t end = i;
    if (suffix != 0) ++i;
    Token& t = add(TokenKind::NAME, start);
    if (short_word) {
      t.text.assign(upper, length);
    } else {
      t.text = s.substr(start, end - start);
      for (char& ch : t.text) ch = char(std::toupper(uint8_t(ch)));
    }
    t.suffix = suffix;
  }

  void number(size_t start) {
    NumberLiteral n;
    std::string mantissa;  // digits and point, for strtod
    // & alone and &O mean octal, and &H means hexadecimal: &17 and &O17 are 15, and &H1F is 31. A
    // digit invalid for the radix ends the number, so &O19 is 1 followed by a separate number 9.
    if (at(i) == '&') {
      ++i;
      uint8_t r = uint8_t(std::toupper(at(i)));
      n.radix = 8;
      if (r == 'H') {
        n.radix = 16;
        ++i;
      } else if (r == 'O') {
        ++i;
      }
      uint64_t v = 0;
      int32_t count = 0;
      for (;;) {
        uint8_t c = uint8_t(std::toupper(at(i)));
        int32_t d = is_digit(c) ? c - '0' : (n.radix == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0 || d >= n.radix) break;
        // Above this bound, the multiply would lose high bits. The flag is set and the wrapped
        // value is kept.
        if (v > (UINT64_MAX >> (n.radix == 16 ? 4 : 3))) n.integer_overflow = true;
        v = v * uint64_t(n.radix) + uint64_t(d);
        ++count;
        ++i;
      }
      n.digits = count;
      n.integer = v;
      if (at(i) == '%' || at(i) == '&') n.suffix = char(at(i++));
      n.value = double(v);
      n.single = float(v);
      Token& t = add(TokenKind::NUMBER, start);
      t.number = n;
      // run() only comes here with a digit, H or O after &, so this catches &H or &O followed by
      // no valid digit, as in &HZ.
      if (count == 0) diagnostic_error(diagnostics, t.at, "expected digits after '&'");
      return;
    }
    // mantissa takes the digits and at most one point for strtod. digits counts significant digits
    // and skips leading zeros even after the point, so 0.05 counts 1. v takes only the digits
    // before the point, so 12.5 gives 12.
    bool leading = true;
    uint64_t v = 0;
    while (is_digit(at(i)) || (at(i) == '.' && !n.has_point)) {
      uint8_t c = at(i);
      mantissa += char(c);
      if (c == '.') {
        n.has_point = true;
      } else {
        if (c != '0' || !leading) {
          leading = false;
          ++n.digits;
        }
        if (!n.has_point) {
          // (UINT64_MAX - 9) / 10 is the largest value to which any further digit can be added
          // without wrapping.
          if (v > (UINT64_MAX - 9) / 10) n.integer_overflow = true;
          v = v * 10 + uint64_t(c - '0');
        }
      }
      ++i;
    }
    std::string exponent;
    uint8_t e = uint8_t(std::toupper(at(i)));
    // D is taken like E and written as e for strtod, while n.exponent keeps the letter, so 1D3
    // becomes the text 1e3.
    if (e == 'E' || e == 'D') {
      // An exponent letter belongs to the number only when a sign or digit follows; "1E" alone
      // is 1 followed by nothing BASIC takes, as in BASIC, where it reads as 1.
      size_t k = i + 1;
      // k looks past an optional sign. If a letter follows the E, as in 1ELSE, the E is left to
      // start a word.
      if (at(k) == '+' || at(k) == '-') ++k;
      if (is_digit(at(k))) {
        n.exponent = char(e);
        exponent = "e";
        ++i;
        if (at(i) == '+' || at(i) == '-') exponent += char(at(i++));
        while (is_digit(at(i))) exponent += char(at(i++));
      } else if (at(k) == 0 || !(is_letter(at(k)))) {
        n.exponent = char(e);  // "1E" and "1E+": the exponent is 0
        i = k;
      }
    }
    if (at(i) == '%' || at(i) == '&' || at(i) == '!' || at(i) == '#') n.suffix = char(at(i++));
    n.integer = v;
    // Whole numbers below 2^24 (16777216) are exact in both float and double. 16777217 or 1.5 go
    // through strtod and strtof, each rounding on its own.
    if (!n.has_point && exponent.empty() && !n.integer_overflow && v < (uint64_t(1) << 24)) {
      // A small whole number is exact in both types: no decimal conversion needed.
      n.value = double(v);
      n.single = float(v);
    } else {
      std::string whole = (mantissa == "." ? std::string("0") : mantissa) + exponent;
      n.value = std::strtod(whole.c_str(), nullptr);
      n.single = std::strtof(whole.c_str(), nullptr);
    }
    // Judged by the double alone, as for 1E400.
    n.exponent_overflow = std::isinf(n.value);
    Token& t = add(TokenKind::NUMBER, start);
    t.number = n;
  }

  // There are no escapes: the next quote ends the literal. The text and the code-page check cover
  // only what lies between the quotes.
  void string_literal(size_t start) {
    ++i;
    size_t first = i;
    while (i < s.size() && at(i) != '"') ++i;
    size_t last = i;
    if (i < s.size()) ++i;  // the closing quote; a line's end closes an open literal too
    warn_inexact(first, last);
    Token& t = add(TokenKind::STRING, start);
    t.text = s.substr(first, last - first);
  }

  void symbol(size_t start) {
    uint8_t c = at(i++);
    int32_t code = c;
    // Comparisons may be written in either order, with blanks between them as BASIC allows.
    size_t k = i;
    while (at(k) == ' ' || at(k) == '\t') ++k;
    uint8_t next = at(k);
    // Blanks are skipped only when the two characters combine, so < = and =< are both LESS_EQUAL
    // and >< is NOT_EQUAL. Otherwise i stays just after the first character, whose own code is
    // kept.
    if (c == '<' && next == '=') code = SYMBOL_LESS_EQUAL, i = k + 1;
    else if (c == '<' && next == '>') code = SYMBOL_NOT_EQUAL, i = k + 1;
    else if (c == '>' && next == '=') code = SYMBOL_GREATER_EQUAL, i = k + 1;
    else if (c == '>' && next == '<') code = SYMBOL_NOT_EQUAL, i = k + 1;
    else if (c == '=' && next == '<') code = SYMBOL_LESS_EQUAL, i = k + 1;
    else if (c == '=' && next == '>') code = SYMBOL_GREATER_EQUAL, i = k + 1;
    Token& t = add(TokenKind::SYMBOL, start);
    t.symbol = code;
  }

  void run() {
    while (i < s.size()) {
      uint8_t c = at(i);
      size_t start = i;
      if (c == ' ' || c == '\t') {
        ++i;
      } else if (is_letter(c)) {
        name();
      } else if (is_digit(c) || (c == '.' && is_digit(at(i + 1))) ||
                 (c == '&' && (is_digit(at(i + 1)) || std::toupper(at(i + 1)) == 'H' ||
                               std::toupper(at(i + 1)) == 'O'))) {
        number(start);
      } else if (c == '"') {
        string_literal(start);
      } else if (c == '\'') {
        remark(start, i + 1);
      } else if (c == '?') {
        ++i;
        Token& t = add(TokenKind::KEYWORD, start);
        t.keyword = KW_PRINT;
        t.text = "PRINT";
      } else if (std::strchr("+-*/\\^=<>(),;:#.", c) != nullptr && c != 0) {
        symbol(start);
      } else {
        // The bad character is skipped so lexing goes on after the error; only printable ASCII is
        // quoted in the message.
        ++i;
        diagnostic_error(diagnostics, {line, int32_t(start) + 1},
                         c >= 0x20 && c < 0x7F ? std::string("unexpected character '") + char(c) + "'"
                                               : "unexpected character");
      }
    }
    Token end;
    end.kind = TokenKind::END;
    // END is added even after errors, at the column just past the last character, so every line's
    // tokens end with it.
    end.at = {line, int32_t(s.size()) + 1};
    tokens.push_back(end);
  }
};

}  // namespace

// line is 1-based. tokens is cleared first, so it holds only this line's tokens while its capacity
// can be reused.
void lex_line_into(const SourceText& text, int32_t line, Diagnostics& diagnostics, std::vector<Token>& tokens) {
  tokens.clear();
  LineLexer lexer{text, text.lines[size_t(line - 1)], line, diagnostics, 0, tokens};
  lexer.run();
}

std::vector<Token> lex_line(const SourceText& text, int32_t line, Diagnostics& diagnostics) {
  std::vector<Token> tokens;
  lex_line_into(text, line, diagnostics, tokens);
  return tokens;
}

// The combined comparison codes are checked first; every other symbol code is a single character,
// shown quoted.
std::string token_describe(const Token& t) {
  switch (t.kind) {
    case TokenKind::END: return "end of line";
    case TokenKind::NAME: return "name " + t.text + (t.suffix ? std::string(1, t.suffix) : "");
    case TokenKind::KEYWORD: return std::string(keyword_text(t.keyword));
    case TokenKind::NUMBER: return "number";
    case TokenKind::STRING: return "string";
    case TokenKind::REMARK: return "remark";
    case TokenKind::DATA_TEXT: return "DATA items";
    case TokenKind::SYMBOL:
      if (t.symbol == SYMBOL_LESS_EQUAL) return "'<='";
      if (t.symbol == SYMBOL_GREATER_EQUAL) return "'>='";
      if (t.symbol == SYMBOL_NOT_EQUAL) return "'<>'";
      return std::string("'") + char(t.symbol) + "'";
  }
  return "token";
}
