// The program's source text: read from a file as UTF-8 or as the code page 437 bytes of an
// old PC file, its line ends normalised, and every character turned into the code page 437
// byte that the run-time's screen shows. Positions count lines and characters from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SourcePosition {
  int32_t line = 0;    // 1-based
  int32_t column = 0;  // 1-based, in characters
};

// A character that the code page has no exact form for: shown as its nearest letter, or as
// '?' when it has none.
struct InexactCharacter {
  SourcePosition at;
  char32_t original;
  uint8_t shown;
};

struct SourceText {
  std::string path;                 // as given
  std::vector<std::string> lines;   // one byte per character, in code page 437, no line end
  std::vector<std::string> display; // the same lines as UTF-8, for diagnostics
  std::vector<InexactCharacter> inexact;  // in order of position
  bool utf8 = true;                 // false: the bytes were read as code page 437
};

// Splits and converts `bytes`: UTF-8 when they are valid UTF-8, code page 437 otherwise;
// LF or CR LF line ends (a lone CR ends a line too); a Ctrl+Z and everything after it is
// ignored, as is a UTF-8 byte-order mark.
SourceText source_from_bytes(std::string path, std::string_view bytes);
// The same for bytes known to be code page 437 (a detokenised program), never taken as UTF-8.
SourceText source_from_cp437(std::string path, std::string_view bytes);

// Reads the file at `path`; false (with `error` set) when it cannot be read.
bool source_read(const std::string& path, SourceText* text, std::string* error);

// The inexact characters that lie on `line` between columns `first` and `last` (inclusive).
std::vector<InexactCharacter> source_inexact_between(const SourceText& text, int32_t line,
                                                     int32_t first, int32_t last);
