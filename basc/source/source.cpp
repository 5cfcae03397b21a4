// Reading the source text: the encoding is decided for the whole file (UTF-8 only when all
// of it decodes), then each line is kept twice, as code page 437 bytes for the compiler and
// as UTF-8 for the diagnostics that quote it.
#include "basc/source/source.h"

#include "runtime/util/code_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool valid_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  int32_t left = int32_t(bytes.size());
  while (left > 0) {
    if (*p < 0x80) {
      ++p;
      --left;
      continue;
    }
    char32_t c = 0;
    int32_t n = utf8_decode(p, left, &c);
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

void utf8_append(std::string& out, char32_t c) {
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
}

// One line's characters: code page 437 bytes and their UTF-8 display form.
void line_add(SourceText& text, std::string_view raw) {
  const int32_t line = int32_t(text.lines.size()) + 1;
  std::string bytes;
  std::string display;
  // Most lines are printable ASCII: both forms are the line itself.
  bool plain = true;
  for (char ch : raw) plain = plain && ((uint8_t(ch) >= 0x20 && uint8_t(ch) < 0x80) || ch == '\t');
  if (plain) {
    text.lines.emplace_back(raw);
    text.display.emplace_back(raw);
    return;
  }
  bytes.reserve(raw.size());
  display.reserve(raw.size());
  if (!text.utf8) {
    for (char ch : raw) {
      const auto code = uint8_t(ch);
      bytes += char(code);
      // Control characters other than the tab are shown as the PC draws them.
      utf8_append(display, code < 0x80 && (code >= 0x20 || code == '\t') ? char32_t(code)
                                                                         : unicode_from_cp437(code));
    }
  } else {
    const auto* p = reinterpret_cast<const uint8_t*>(raw.data());
    int32_t left = int32_t(raw.size());
    while (left > 0) {
      char32_t c = *p;
      int32_t n = 1;
      if (*p >= 0x80) n = utf8_decode(p, left, &c);
      if (n <= 0) n = 1;  // cannot happen: the whole file decoded
      p += n;
      left -= n;
      utf8_append(display, c);
      if (c < 0x80) {
        bytes += char(c);
        continue;
      }
      const int32_t code = cp437_from_unicode(c);
      const uint8_t shown = code == CP437_NONE ? uint8_t('?') : uint8_t(code);
      if (code == CP437_NONE || unicode_from_cp437(uint8_t(code)) != c)
        text.inexact.push_back({{line, int32_t(bytes.size()) + 1}, c, shown});
      bytes += char(shown);
    }
  }
  text.lines.push_back(std::move(bytes));
  text.display.push_back(std::move(display));
}

}  // namespace

namespace {

SourceText source_split(std::string path, std::string_view bytes, bool may_be_utf8) {
  SourceText text;
  text.path = std::move(path);
  // A text file ends at a Ctrl+Z; a detokenised program may hold one in a string.
  if (auto z = bytes.find('\x1A'); may_be_utf8 && z != std::string_view::npos) bytes = bytes.substr(0, z);
  if (may_be_utf8 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  text.utf8 = may_be_utf8 && valid_utf8(bytes);
  const size_t estimate = size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  text.lines.reserve(estimate);
  text.display.reserve(estimate);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    line_add(text, bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return text;
}

}  // namespace

SourceText source_from_bytes(std::string path, std::string_view bytes) {
  return source_split(std::move(path), bytes, true);
}

SourceText source_from_cp437(std::string path, std::string_view bytes) {
  return source_split(std::move(path), bytes, false);
}

bool source_read(const std::string& path, SourceText* text, std::string* error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = std::strerror(errno);
    return false;
  }
  std::string bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    *error = "read error";
    return false;
  }
  *text = source_from_bytes(path, bytes);
  return true;
}

std::vector<InexactCharacter> source_inexact_between(const SourceText& text, int32_t line,
                                                     int32_t first, int32_t last) {
  std::vector<InexactCharacter> found;
  auto it = std::lower_bound(text.inexact.begin(), text.inexact.end(), line,
                             [](const InexactCharacter& c, int32_t l) { return c.at.line < l; });
  for (; it != text.inexact.end() && it->at.line == line; ++it)
    if (it->at.column >= first && it->at.column <= last) found.push_back(*it);
  return found;
}
