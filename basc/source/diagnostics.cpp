// Collecting and printing diagnostics.
#include "basc/source/diagnostics.h"

#include <algorithm>

void diagnostic_error(Diagnostics& d, SourcePosition at, std::string message) {
  ++d.errors;
  if (d.errors <= DIAGNOSTIC_ERROR_LIMIT) d.list.push_back({at, Severity::ERROR, std::move(message)});
}

void diagnostic_warning(Diagnostics& d, SourcePosition at, std::string message) {
  ++d.warnings;
  d.list.push_back({at, Severity::WARNING, std::move(message)});
}

bool diagnostics_full(const Diagnostics& d) { return d.errors >= DIAGNOSTIC_ERROR_LIMIT; }

namespace {

// The caret line. Characters, not bytes, make the column (the quoted line is UTF-8), and a
// tab stays a tab, so that the caret stands under the place however a terminal expands tabs.
std::string caret_under(const std::string& display, int32_t column) {
  std::string blanks;
  int32_t chars = 0;
  for (size_t i = 0; i < display.size() && chars < column - 1; ++i) {
    const auto b = uint8_t(display[i]);
    if ((b & 0xC0) == 0x80) continue;
    blanks += b == '\t' ? '\t' : ' ';
    ++chars;
  }
  return blanks + "^";
}

}  // namespace

void diagnostics_sort(Diagnostics& d) {
  std::stable_sort(d.list.begin(), d.list.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
  });
}

std::string diagnostics_text(const Diagnostics& d, const SourceText& text) {
  Diagnostics sorted_copy = d;
  diagnostics_sort(sorted_copy);
  const std::vector<Diagnostic>& sorted = sorted_copy.list;
  std::string out;
  for (const Diagnostic& g : sorted) {
    const char* kind = g.severity == Severity::ERROR ? "error" : g.severity == Severity::WARNING ? "warning" : "note";
    out += text.path + ":" + std::to_string(g.at.line) + ":" + std::to_string(g.at.column) + ": " +
           kind + ": " + g.message + "\n";
    if (g.at.line >= 1 && size_t(g.at.line) <= text.display.size()) {
      const std::string& shown = text.display[size_t(g.at.line - 1)];
      out += shown + "\n";
      out += caret_under(shown, g.at.column) + "\n";
    }
  }
  if (d.errors > DIAGNOSTIC_ERROR_LIMIT)
    out += text.path + ": " + std::to_string(d.errors - DIAGNOSTIC_ERROR_LIMIT) +
           " more errors not shown\n";
  if (d.errors > 0)
    out += std::to_string(d.errors) + (d.errors == 1 ? " error" : " errors") + " generated.\n";
  return out;
}

void diagnostics_print(const Diagnostics& d, const SourceText& text, FILE* out) {
  const std::string s = diagnostics_text(d, text);
  std::fwrite(s.data(), 1, s.size(), out);
}
