// C++ spellings: string and number literals, types, comments.
#include "basc/emitter/emitter_internal.h"

#include <charconv>
#include <cmath>
#include <cstdio>


// Quote and backslash get a backslash, printable ASCII stays as it is, and every other byte
// becomes a three-digit octal escape. An octal escape cannot absorb a digit that follows it, so
// byte 0x0A then '7' gives \0127, which reads as two characters.
std::string cpp_string(const std::string& bytes) {
  std::string s = "\"";
  for (char ch : bytes) {
    const auto b = uint8_t(ch);
    if (b == '"' || b == '\\') {
      s += '\\';
      s += char(b);
    } else if (b >= 0x20 && b < 0x7F) {
      s += char(b);
    } else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", unsigned(b));
      s += octal;
    }
  }
  return s + "\"";
}

namespace {

std::string floating(double v, int digits, const char* suffix) {
  if (std::isinf(v)) return v > 0 ? "1e999" : "-1e999";
  // Whole values, the most frequent, without the general formatting.
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, int64_t(v));
    std::string s(buffer, size_t(r.ptr - buffer));
    if (v == 0 && std::signbit(v)) s = "-0";
    return s + ".0" + suffix;
  }
  char buffer[64];
  // Nine significant digits for float and 17 for double read back as the same value. .0 is added
  // when there is no point, exponent or n (as in nan): 1e15 at 17 digits prints 1000000000000000.
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
  std::string s = buffer;
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s + suffix;
}

}  // namespace

std::string cpp_number(double value, float single, BasicType type) {
  switch (type) {
    case BasicType::INTEGER: return "int16_t(" + std::string(Digits(int32_t(value)).view) + ")";
    case BasicType::LONG:
      // 2147483648 alone does not fit int32_t before the minus applies, so the minimum is written
      // as a difference.
      if (value == -2147483648.0) return "int32_t(-2147483647 - 1)";
      return "int32_t(" + std::to_string(int64_t(value)) + ")";
    case BasicType::SINGLE: return floating(double(single), 9, "f");
    case BasicType::DOUBLE: return floating(value, 17, "");
    default: return "0";
  }
}

const char* cpp_type(BasicType t) {
  switch (t) {
    case BasicType::INTEGER: return "int16_t";
    case BasicType::LONG: return "int32_t";
    case BasicType::SINGLE: return "float";
    case BasicType::DOUBLE: return "double";
    case BasicType::STRING: return "BasicString*";
    case BasicType::RECORD:
    case BasicType::NONE: break;
  }
  return "void";
}

std::string cpp_comment(const std::string& text) {
  // The comment is UTF-8 already; control characters become blanks, and a backslash at its
  // end would join the next line to it.
  std::string s = "// " + text;
  for (char& ch : s)
    if (uint8_t(ch) < 0x20 && ch != '\t') ch = ' ';
  while (!s.empty() && (s.back() == '\\' || s.back() == ' ')) s.pop_back();
  if (!text.empty() && text.back() == '\\') s += "\\ (backslash)";
  return s;
}

// 24 bytes hold any int64_t, which is at most 20 characters. view points into this object's own
// text, so it is valid only while this Digits lives.
Digits::Digits(int64_t n) {
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, n);
  view = std::string_view(text, size_t(r.ptr - text));
}

void emit_pieces(Emitter& e, int32_t indent, std::initializer_list<std::string_view> pieces) {
  if (indent > 0) indent += e.depth;
  e.out.append(size_t(indent) * 2, ' ');
  for (std::string_view p : pieces) e.out.append(p);
  e.out += '\n';
}

void emit_line(Emitter& e, const std::string& text, int32_t indent) {
  // Labels stay at the left edge; everything else moves in with the nesting.
  if (indent > 0) indent += e.depth;
  e.out.append(size_t(indent) * 2, ' ');
  e.out += text;
  e.out += '\n';
}

std::string jump(Emitter& e, const std::string& label) {
  e.used_labels.insert(label);
  std::string placeholder(1, JUMP_OPEN);
  placeholder += label;
  placeholder += JUMP_CLOSE;
  return placeholder;
}

// The ; after the colon gives the label a statement, which C++ requires even right before a
// closing brace.
void emit_label(Emitter& e, const std::string& label) {
  e.label_regions[label] = e.region;
  e.out += label;
  e.out += ":;\n";
}
