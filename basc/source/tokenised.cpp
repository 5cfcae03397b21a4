// Turning a tokenised or protected program file back into text. Everything is checked against
// the end of the bytes: a damaged file gives an error naming its offset, never a read past it.
#include "basc/source/tokenised.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct TokenName {
  uint16_t code;  // one byte (0x81..0xF4), or a prefix byte and a second byte
  const char* text;
};

// The keywords of one byte, from 0x81. Empty entries are codes no keyword has.
constexpr const char* SINGLE_TOKENS[] = {
    "END",    "FOR",     "NEXT",   "DATA",   "INPUT",  "DIM",      "READ",    "LET",     // 81
    "GOTO",   "RUN",     "IF",     "RESTORE", "GOSUB", "RETURN",   "REM",     "STOP",    // 89
    "PRINT",  "CLEAR",   "LIST",   "NEW",    "ON",     "WAIT",     "DEF",     "POKE",    // 91
    "CONT",   "",        "",       "OUT",    "LPRINT", "LLIST",    "",        "WIDTH",   // 99
    "ELSE",   "TRON",    "TROFF",  "SWAP",   "ERASE",  "EDIT",     "ERROR",   "RESUME",  // A1
    "DELETE", "AUTO",    "RENUM",  "DEFSTR", "DEFINT", "DEFSNG",   "DEFDBL",  "LINE",    // A9
    "WHILE",  "WEND",    "CALL",   "",       "",       "",         "WRITE",   "OPTION",  // B1
    "RANDOMIZE", "OPEN", "CLOSE",  "LOAD",   "MERGE",  "SAVE",     "COLOR",   "CLS",     // B9
    "MOTOR",  "BSAVE",   "BLOAD",  "SOUND",  "BEEP",   "PSET",     "PRESET",  "SCREEN",  // C1
    "KEY",    "LOCATE",  "",       "TO",     "THEN",   "TAB(",     "STEP",    "USR",     // C9
    "FN",     "SPC(",    "NOT",    "ERL",    "ERR",    "STRING$",  "USING",   "INSTR",   // D1
    "'",      "VARPTR",  "CSRLIN", "POINT",  "OFF",    "INKEY$",   "",        "",        // D9
    "",       "",        "",       "",       "",       ">",        "=",       "<",       // E1
    "+",      "-",       "*",      "/",      "^",      "AND",      "OR",      "XOR",     // E9
    "EQV",    "IMP",     "MOD",    "\\",                                                 // F1
};
constexpr int32_t SINGLE_TOKEN_FIRST = 0x81;
constexpr int32_t SINGLE_TOKEN_COUNT = int32_t(sizeof SINGLE_TOKENS / sizeof SINGLE_TOKENS[0]);

// The keywords of two bytes: a prefix (0xFD, 0xFE, 0xFF) and a code from 0x81.
constexpr TokenName DOUBLE_TOKENS[] = {
    {0xFD81, "CVI"},     {0xFD82, "CVS"},    {0xFD83, "CVD"},     {0xFD84, "MKI$"},
    {0xFD85, "MKS$"},    {0xFD86, "MKD$"},   {0xFD8B, "EXTERR"},
    {0xFE81, "FILES"},   {0xFE82, "FIELD"},  {0xFE83, "SYSTEM"},  {0xFE84, "NAME"},
    {0xFE85, "LSET"},    {0xFE86, "RSET"},   {0xFE87, "KILL"},    {0xFE88, "PUT"},
    {0xFE89, "GET"},     {0xFE8A, "RESET"},  {0xFE8B, "COMMON"},  {0xFE8C, "CHAIN"},
    {0xFE8D, "DATE$"},   {0xFE8E, "TIME$"},  {0xFE8F, "PAINT"},   {0xFE90, "COM"},
    {0xFE91, "CIRCLE"},  {0xFE92, "DRAW"},   {0xFE93, "PLAY"},    {0xFE94, "TIMER"},
    {0xFE95, "ERDEV"},   {0xFE96, "IOCTL"},  {0xFE97, "CHDIR"},   {0xFE98, "MKDIR"},
    {0xFE99, "RMDIR"},   {0xFE9A, "SHELL"},  {0xFE9B, "ENVIRON"}, {0xFE9C, "VIEW"},
    {0xFE9D, "WINDOW"},  {0xFE9E, "PMAP"},   {0xFE9F, "PALETTE"}, {0xFEA0, "LCOPY"},
    {0xFEA1, "CALLS"},   {0xFEA4, "NOISE"},  {0xFEA5, "PCOPY"},   {0xFEA6, "TERM"},
    {0xFEA7, "LOCK"},    {0xFEA8, "UNLOCK"},
    {0xFF81, "LEFT$"},   {0xFF82, "RIGHT$"}, {0xFF83, "MID$"},    {0xFF84, "SGN"},
    {0xFF85, "INT"},     {0xFF86, "ABS"},    {0xFF87, "SQR"},     {0xFF88, "RND"},
    {0xFF89, "SIN"},     {0xFF8A, "LOG"},    {0xFF8B, "EXP"},     {0xFF8C, "COS"},
    {0xFF8D, "TAN"},     {0xFF8E, "ATN"},    {0xFF8F, "FRE"},     {0xFF90, "INP"},
    {0xFF91, "POS"},     {0xFF92, "LEN"},    {0xFF93, "STR$"},    {0xFF94, "VAL"},
    {0xFF95, "ASC"},     {0xFF96, "CHR$"},   {0xFF97, "PEEK"},    {0xFF98, "SPACE$"},
    {0xFF99, "OCT$"},    {0xFF9A, "HEX$"},   {0xFF9B, "LPOS"},    {0xFF9C, "CINT"},
    {0xFF9D, "CSNG"},    {0xFF9E, "CDBL"},   {0xFF9F, "FIX"},     {0xFFA0, "PEN"},
    {0xFFA1, "STICK"},   {0xFFA2, "STRIG"},  {0xFFA3, "EOF"},     {0xFFA4, "LOC"},
    {0xFFA5, "LOF"},
};

// Byte codes of the tokenised form.
constexpr uint8_t CODE_OCTAL = 0x0B;       // two bytes: &O constant
constexpr uint8_t CODE_HEX = 0x0C;         // two bytes: &H constant
constexpr uint8_t CODE_LINE_POINTER = 0x0D;  // a line's address: only in memory, never saved
constexpr uint8_t CODE_LINE_NUMBER = 0x0E; // two bytes
constexpr uint8_t CODE_BYTE = 0x0F;        // one byte: 11..255
constexpr uint8_t CODE_DIGIT_0 = 0x11;     // 0x11..0x1B: the constants 0..10
constexpr uint8_t CODE_DIGIT_10 = 0x1B;
constexpr uint8_t CODE_INTEGER = 0x1C;     // two bytes, signed
constexpr uint8_t CODE_SINGLE = 0x1D;      // four bytes, the interpreter's binary format
constexpr uint8_t CODE_DOUBLE = 0x1F;      // eight bytes
constexpr uint8_t TOKEN_DATA = 0x84;
constexpr uint8_t TOKEN_REM = 0x8F;
constexpr uint8_t TOKEN_ELSE = 0xA1;
constexpr uint8_t TOKEN_WHILE = 0xB1;
constexpr uint8_t TOKEN_APOSTROPHE = 0xD9;
constexpr uint8_t TOKEN_PLUS = 0xE9;

// The protected form's two keys, applied together; their lengths are prime to each other.
constexpr uint8_t CIPHER_KEY_13[13] = {0xA9, 0x84, 0x8D, 0xCD, 0x75, 0x83, 0x43,
                                       0x63, 0x24, 0x83, 0x19, 0xF7, 0x9A};
constexpr uint8_t CIPHER_KEY_11[11] = {0x1E, 0x1D, 0xC4, 0x77, 0x26, 0x97,
                                       0xE0, 0x74, 0x59, 0x88, 0x7C};

const char* double_token_name(uint8_t prefix, uint8_t code) {
  const uint16_t both = uint16_t(prefix << 8 | code);
  for (const TokenName& t : DOUBLE_TOKENS)
    if (t.code == both) return t.text;
  return nullptr;
}

// The binary single and double formats: an exponent byte last (0 = the value 0, else biased
// by 128 with the point before the mantissa's hidden leading 1), the sign in the top bit of
// the byte before it, then the mantissa's other bits, lowest byte first.
double binary_number_value(const uint8_t* b, int32_t size) {
  const uint8_t exponent = b[size - 1];
  if (exponent == 0) return 0.0;
  const bool negative = (b[size - 2] & 0x80) != 0;
  double mantissa = double((b[size - 2] & 0x7F) | 0x80);
  for (int32_t i = size - 3; i >= 0; --i) mantissa = mantissa * 256.0 + double(b[i]);
  const int32_t mantissa_bits = (size - 1) * 8;
  const double value = std::ldexp(mantissa, int32_t(exponent) - 128 - mantissa_bits);
  return negative ? -value : value;
}

// The shortest text that reads back as the same value in its precision, with the type's
// suffix (and the exponent letter of that type) so that the compiler types it as saved.
std::string number_text(double value, bool is_double) {
  char buffer[64];
  const int32_t first = is_double ? 15 : 6;
  const int32_t last = is_double ? 17 : 9;
  for (int32_t digits = first; digits <= last; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    if (is_double ? std::strtod(buffer, nullptr) == value
                  : std::strtof(buffer, nullptr) == float(value))
      break;
  }
  std::string text = buffer;
  if (auto e = text.find('E'); e != std::string::npos && is_double) text[e] = 'D';
  text += is_double ? '#' : '!';
  return text;
}

struct Reader {
  std::string_view bytes;
  size_t at = 0;
  std::string* error;

  // The offset counts the mark, as a byte offset into the file.
  bool fail(const char* what) {
    char where[32];
    std::snprintf(where, sizeof where, " at byte %zu", at + 1);
    *error = std::string("damaged tokenised program: ") + what + where;
    return false;
  }
  bool has(size_t n) const { return bytes.size() - at >= n; }
  uint8_t byte(size_t ahead = 0) const { return uint8_t(bytes[at + ahead]); }
  uint16_t word(size_t ahead = 0) const { return uint16_t(byte(ahead) | byte(ahead + 1) << 8); }
};

bool is_word_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
}

// A keyword written against a name or a number ("FORI=1TO9") was one word for the
// interpreter, which split it at the keyword; a blank makes that split visible to the lexer.
void keyword_append(std::string& out, const char* name, bool* word_before) {
  const bool letter = (name[0] >= 'A' && name[0] <= 'Z');
  if (letter && !out.empty() && is_word_character(out.back())) out += ' ';
  out += name;
  const char last = out.back();
  // FN and USR run on into the name or number that follows them.
  *word_before = letter && std::strcmp(name, "FN") != 0 && std::strcmp(name, "USR") != 0 &&
                 ((last >= 'A' && last <= 'Z') || last == '$');
}

// One line's tokens, up to and including its terminating zero byte.
bool line_detokenise(Reader& r, std::string& out) {
  bool word_before = false;  // the last thing written was a keyword ending in a letter
  bool quoted = false;
  bool rest_as_is = false;  // after REM and '
  bool in_data = false;     // after DATA, up to a colon outside quotes
  while (true) {
    if (!r.has(1)) return r.fail("the file ends inside a line");
    const uint8_t c = r.byte();
    if (c == 0) {
      ++r.at;
      return true;
    }
    if (rest_as_is || quoted || (in_data && c != ':')) {
      if (word_before && is_word_character(char(c))) out += ' ';  // "REMARK", "DATA1,2"
      word_before = false;
      if (c == '"' && !rest_as_is) quoted = !quoted;
      out += char(c);
      ++r.at;
      continue;
    }
    in_data = false;
    if (c == '"') {
      quoted = true;
      out += '"';
      ++r.at;
      continue;
    }
    // The interpreter stores ELSE and ' with a colon before them, which its LIST leaves out.
    if (c == ':' && r.has(2) && r.byte(1) == TOKEN_ELSE) {
      ++r.at;
      continue;
    }
    if (c == ':' && r.has(3) && r.byte(1) == TOKEN_REM && r.byte(2) == TOKEN_APOSTROPHE) {
      out += '\'';
      r.at += 3;
      rest_as_is = true;
      continue;
    }
    if (c >= 0x20 && c < 0x7F) {
      if (word_before && is_word_character(char(c))) out += ' ';
      word_before = false;
      out += char(c);
      ++r.at;
      continue;
    }
    const bool after_keyword = word_before;
    word_before = false;
    // A number written straight after a keyword.
    if (after_keyword && ((c >= CODE_OCTAL && c <= CODE_DOUBLE) && c != CODE_LINE_POINTER)) out += ' ';
    if (c >= CODE_DIGIT_0 && c <= CODE_DIGIT_10) {
      out += std::to_string(c - CODE_DIGIT_0);
      ++r.at;
      continue;
    }
    char buffer[32];
    switch (c) {
      case CODE_BYTE:
        if (!r.has(2)) return r.fail("a number is cut short");
        out += std::to_string(r.byte(1));
        r.at += 2;
        continue;
      case CODE_INTEGER:
        if (!r.has(3)) return r.fail("a number is cut short");
        out += std::to_string(int16_t(r.word(1)));
        r.at += 3;
        continue;
      case CODE_LINE_NUMBER:
        if (!r.has(3)) return r.fail("a line number is cut short");
        out += std::to_string(r.word(1));
        r.at += 3;
        continue;
      case CODE_HEX:
      case CODE_OCTAL:
        if (!r.has(3)) return r.fail("a number is cut short");
        std::snprintf(buffer, sizeof buffer, c == CODE_HEX ? "&H%X" : "&O%o", unsigned(r.word(1)));
        out += buffer;
        r.at += 3;
        continue;
      case CODE_SINGLE:
      case CODE_DOUBLE: {
        const int32_t size = c == CODE_SINGLE ? 4 : 8;
        if (!r.has(size_t(size) + 1)) return r.fail("a number is cut short");
        const auto* b = reinterpret_cast<const uint8_t*>(r.bytes.data() + r.at + 1);
        out += number_text(binary_number_value(b, size), c == CODE_DOUBLE);
        r.at += size_t(size) + 1;
        continue;
      }
      case CODE_LINE_POINTER:
        return r.fail("a line's memory address stands where a line number belongs");
      default: break;
    }
    if (c == 0xFD || c == 0xFE || c == 0xFF) {
      if (!r.has(2)) return r.fail("a keyword is cut short");
      const char* name = double_token_name(c, r.byte(1));
      if (!name) return r.fail("unknown keyword code");
      keyword_append(out, name, &word_before);
      r.at += 2;
      continue;
    }
    const int32_t index = int32_t(c) - SINGLE_TOKEN_FIRST;
    if (index < 0 || index >= SINGLE_TOKEN_COUNT || SINGLE_TOKENS[index][0] == 0)
      return r.fail("unknown keyword code");
    keyword_append(out, SINGLE_TOKENS[index], &word_before);
    ++r.at;
    if (c == TOKEN_REM || c == TOKEN_APOSTROPHE) rest_as_is = true;
    if (c == TOKEN_DATA) in_data = true;
    // WHILE is stored with a spare '+' token after it.
    if (c == TOKEN_WHILE && r.has(1) && r.byte() == TOKEN_PLUS) ++r.at;
  }
}

}  // namespace

bool tokenised_is(std::string_view bytes) {
  return !bytes.empty() && (uint8_t(bytes[0]) == TOKENISED_MARK || uint8_t(bytes[0]) == PROTECTED_MARK);
}

std::string protected_decipher(std::string_view enciphered) {
  std::string plain(enciphered);
  for (size_t i = 0; i < plain.size(); ++i) {
    const auto k13 = int32_t(i % 13);
    const auto k11 = int32_t(i % 11);
    auto b = uint8_t(uint8_t(plain[i]) - (11 - k11));
    b = uint8_t(b ^ CIPHER_KEY_13[k13] ^ CIPHER_KEY_11[k11]);
    plain[i] = char(uint8_t(b + (13 - k13)));
  }
  return plain;
}

std::string protected_encipher(std::string_view plain) {
  std::string enciphered(plain);
  for (size_t i = 0; i < enciphered.size(); ++i) {
    const auto k13 = int32_t(i % 13);
    const auto k11 = int32_t(i % 11);
    auto b = uint8_t(uint8_t(enciphered[i]) - (13 - k13));
    b = uint8_t(b ^ CIPHER_KEY_13[k13] ^ CIPHER_KEY_11[k11]);
    enciphered[i] = char(uint8_t(b + (11 - k11)));
  }
  return enciphered;
}

bool tokenised_to_text(std::string_view bytes, std::string* text, std::string* error) {
  text->clear();
  if (!tokenised_is(bytes)) {
    *error = "not a tokenised program";
    return false;
  }
  std::string deciphered;
  std::string_view body = bytes.substr(1);
  if (uint8_t(bytes[0]) == PROTECTED_MARK) {
    deciphered = protected_decipher(body);
    body = deciphered;
  }
  Reader r{body, 0, error};
  while (true) {
    // The end: a zero link, or the bytes running out (or only a Ctrl+Z left) between lines.
    if (!r.has(2) || (r.byte() == 0x1A && !r.has(3))) return true;
    if (r.word() == 0) return true;
    if (!r.has(4)) return r.fail("the file ends inside a line's header");
    *text += std::to_string(r.word(2));
    *text += ' ';
    r.at += 4;
    if (!line_detokenise(r, *text)) return false;
    *text += "\r\n";
  }
}
