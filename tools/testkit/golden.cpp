// Golden screens: parsing and writing the fixture format, and the readable comparison.
#include "tools/testkit/golden.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testkit {
namespace {

// Gives the value of one hex digit in either case, or -1, which callers use as the test for a
// valid digit.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Row text between the bars to bytes: \xHH is one byte, anything else stands for itself.
void row_decode(const std::string& text, std::vector<uint8_t>& out) {
  // An escape needs four characters, so a short or malformed one such as "\x4" or "\xG1" at the
  // end is kept byte for byte; "\x41" becomes the single byte 0x41.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
        hex_digit(text[i + 2]) >= 0 && hex_digit(text[i + 3]) >= 0) {
      out.push_back(uint8_t(hex_digit(text[i + 2]) * 16 + hex_digit(text[i + 3])));
      i += 3;
    } else {
      out.push_back(uint8_t(text[i]));
    }
  }
}

// Trailing blanks are dropped because the parser pads short rows with spaces, so both spellings
// read back the same.
std::string row_encode(const uint8_t* chars, int width) {
  int end = width;
  while (end > 0 && chars[end - 1] == ' ') --end;
  std::string s;
  for (int i = 0; i < end; ++i) {
    uint8_t c = chars[i];
    // A literal backslash is escaped only when an 'x' follows it; otherwise the bytes '\', 'x',
    // '4', '1' would read back as one byte. They are written "\x5Cx41" instead.
    bool escape_backslash = c == '\\' && i + 1 < end && chars[i + 1] == 'x';
    if (c < 32 || c > 126 || escape_backslash) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      s += buf;
    } else {
      s += char(c);
    }
  }
  return s;
}

// Run-length form of one row's attributes: for example 07 07 07 70 gives "07x3 70x1", with a space
// between runs.
std::string runs_encode(const uint8_t* attributes, int width) {
  std::string s;
  for (int i = 0; i < width;) {
    int j = i;
    while (j < width && attributes[j] == attributes[i]) ++j;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s%02Xx%d", s.empty() ? "" : " ", attributes[i], j - i);
    s += buf;
    i = j;
  }
  return s;
}

// Appends one row's bytes to `out` and succeeds only when the runs add up to exactly `width`; a
// run must have two hex digits and then 'x'.
bool runs_decode(const std::string& line, int width, std::vector<uint8_t>& out) {
  std::istringstream in(line);
  std::string run;
  int filled = 0;
  while (in >> run) {
    size_t x = run.find('x');
    if (x != 2 || hex_digit(run[0]) < 0 || hex_digit(run[1]) < 0) return false;
    // A count that is missing or not a number gives 0 from atoi and is rejected by the next check.
    int count = std::atoi(run.c_str() + 3);
    if (count <= 0 || filled + count > width) return false;
    out.insert(out.end(), size_t(count), uint8_t(hex_digit(run[0]) * 16 + hex_digit(run[1])));
    filled += count;
  }
  return filled == width;
}

}  // namespace

// A line-by-line state machine of header, rows, attributes and then an optional cursor. Blank
// lines and lines starting with '#' are skipped in every state, and `out` is reset first, so a
// failed parse leaves no partial screen from an earlier call.
bool golden_parse(const std::string& text, GoldenScreen& out, std::string& error) {
  out = GoldenScreen{};
  std::istringstream in(text);
  std::string line;
  int line_number = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(line_number) + ": " + what;
    return false;
  };
  enum { HEADER, ROWS, ATTRIBUTES, END } state = HEADER;
  int rows_read = 0, attribute_rows = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (line.empty() || line[0] == '#') continue;
    if (state == HEADER) {
      if (std::sscanf(line.c_str(), "screen %d %d", &out.width, &out.height) != 2 ||
          out.width <= 0 || out.height <= 0)
        return fail("expected \"screen WIDTH HEIGHT\"");
      state = ROWS;
    } else if (state == ROWS) {
      if (line.size() < 2 || line.front() != '|' || line.back() != '|')
        return fail("a row must stand between bars");
      std::vector<uint8_t> row;
      row_decode(line.substr(1, line.size() - 2), row);
      if (int(row.size()) > out.width) return fail("row longer than the screen");
      // A row shorter than the screen is padded with blanks, so "||" is a whole empty row.
      row.resize(size_t(out.width), ' ');
      out.characters.insert(out.characters.end(), row.begin(), row.end());
      if (++rows_read == out.height) state = ATTRIBUTES;
    } else if (state == ATTRIBUTES) {
      unsigned all = 0;
      // One "attributes all HH" line fills every cell and ends the attributes at once. A bare
      // "attributes" line starts the per-row form instead.
      if (std::sscanf(line.c_str(), "attributes all %x", &all) == 1) {
        out.attributes.assign(size_t(out.width) * out.height, uint8_t(all));
        state = END;
      } else if (line == "attributes") {
        attribute_rows = 0;
      } else {
        if (!runs_decode(line, out.width, out.attributes))
          return fail("attribute runs must be HHxN and cover the row exactly");
        if (++attribute_rows == out.height) state = END;
      }
    } else if (std::sscanf(line.c_str(), "cursor %d %d", &out.cursor_column, &out.cursor_row) != 2) {
      return fail("expected \"cursor COLUMN ROW\"");
    }
  }
  // A file that stops before its last attribute row is rejected, so a screen without attributes
  // never comes back as parsed.
  if (state != END) {
    error = "incomplete screen: " + std::to_string(rows_read) + " rows, " +
            std::to_string(attribute_rows) + " attribute rows";
    return false;
  }
  return true;
}

bool golden_load(const std::string& path, GoldenScreen& out, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  return golden_parse(text.str(), out, error);
}

// Splits interleaved cells, where cell i has its character at 2i and its attribute at 2i+1, into
// the two row-major arrays.
GoldenScreen golden_capture(const uint8_t* cells, int width, int height) {
  GoldenScreen s;
  s.width = width;
  s.height = height;
  for (int i = 0; i < width * height; ++i) {
    s.characters.push_back(cells[2 * i]);
    s.attributes.push_back(cells[2 * i + 1]);
  }
  return s;
}

std::string golden_format(const GoldenScreen& screen) {
  std::string s = "screen ";
  s.append(std::to_string(screen.width)).append(" ").append(std::to_string(screen.height)).append("\n");
  for (int r = 0; r < screen.height; ++r)
    s.append("|").append(row_encode(&screen.characters[size_t(r) * screen.width], screen.width)).append("|\n");
  // Uses the short "attributes all" form when every cell shares the first cell's attribute,
  // otherwise one run line per row.
  bool uniform = true;
  for (uint8_t a : screen.attributes) uniform = uniform && a == screen.attributes[0];
  char buf[32];
  if (uniform) {
    std::snprintf(buf, sizeof buf, "attributes all %02X\n", screen.attributes[0]);
    s += buf;
  } else {
    s += "attributes\n";
    for (int r = 0; r < screen.height; ++r)
      s += runs_encode(&screen.attributes[size_t(r) * screen.width], screen.width) + "\n";
  }
  // The cursor line is written only when a row is set, because row 0 means "not compared" when the
  // text is parsed back.
  if (screen.cursor_row)
    s += "cursor " + std::to_string(screen.cursor_column) + " " + std::to_string(screen.cursor_row) + "\n";
  return s;
}

// A size mismatch is reported alone, because the rows could not be lined up. Rows in the report
// are 1-based.
std::string golden_diff(const GoldenScreen& expected, const GoldenScreen& actual) {
  std::ostringstream out;
  if (expected.width != actual.width || expected.height != actual.height) {
    out << "screen size: expected " << expected.width << "x" << expected.height << ", actual "
        << actual.width << "x" << actual.height << "\n";
    return out.str();
  }
  int w = expected.width;
  for (int r = 0; r < expected.height; ++r) {
    const uint8_t* e = &expected.characters[size_t(r) * w];
    const uint8_t* a = &actual.characters[size_t(r) * w];
    std::string marks;
    for (int c = 0; c < w; ++c) marks += e[c] == a[c] ? ' ' : '^';
    if (marks.find('^') != std::string::npos) {
      while (!marks.empty() && marks.back() == ' ') marks.pop_back();
      // Markers line up with the characters only when no escapes were needed.
      out << "row " << r + 1 << " characters differ:\n"
          << "  expected |" << row_encode(e, w) << "|\n"
          << "  actual   |" << row_encode(a, w) << "|\n"
          << "            " << marks << "\n";
    }
    // The run encoding is unique for each row, so comparing the strings compares the attribute
    // bytes.
    std::string ea = runs_encode(&expected.attributes[size_t(r) * w], w);
    std::string aa = runs_encode(&actual.attributes[size_t(r) * w], w);
    if (ea != aa)
      out << "row " << r + 1 << " attributes differ: expected " << ea << ", actual " << aa << "\n";
  }
  // An actual cursor is checked only when the expected screen names one.
  if (expected.cursor_row &&
      (expected.cursor_column != actual.cursor_column || expected.cursor_row != actual.cursor_row))
    out << "cursor: expected column " << expected.cursor_column << " row " << expected.cursor_row
        << ", actual column " << actual.cursor_column << " row " << actual.cursor_row << "\n";
  return out.str();
}

// Builds the path from the compile-time CSILLAG_SOURCE_DIR, not from this file's location.
std::string golden_fixture_path(const std::string& name) {
  return std::string(CSILLAG_SOURCE_DIR) + "/tests/screen/golden/" + name;
}

}  // namespace testkit
