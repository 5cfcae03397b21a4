// Build-time converter: turns the installed PC console fonts (PSF1, gzip-compressed, one bit
// per pixel) into the run-time's one-byte-per-pixel glyph tables (0 or 255, 8 bytes a row).
// The font files are not ours to commit, so the tables are generated into the build tree.
//
// Usage: psf_glyphs OUTPUT FONT8X16 FONT8X8 FONT8X8_EXTRA
// FONT8X8 is in code-page 865 order; the three places where 865 differs from 437 (0x9B,
// 0x9D, 0xAF) are taken from FONT8X8_EXTRA (code page 850: 0xBD, 0xBE, 0xAF).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int GLYPH_COUNT = 256;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "psf_glyphs: %s\n", what.c_str());
  std::exit(1);
}

// The decompressed bytes of a gzip file (through the system's gzip).
std::vector<unsigned char> gunzip(const std::string& path) {
  std::string command = "gzip -dc '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) fail("cannot run gzip for " + path);
  std::vector<unsigned char> bytes;
  unsigned char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  if (pclose(pipe) != 0) fail("cannot decompress " + path);
  return bytes;
}

struct Psf1 {
  int height;                   // bytes per glyph = pixel rows, 8 pixels wide
  std::vector<unsigned char> bits;  // GLYPH_COUNT * height bytes, msb = leftmost pixel
};

Psf1 psf1_read(const std::string& path, int expected_height) {
  std::vector<unsigned char> b = gunzip(path);
  if (b.size() < 4 || b[0] != 0x36 || b[1] != 0x04) fail(path + " is not a PSF1 font");
  int height = b[3];
  if (height != expected_height)
    fail(path + ": glyphs are " + std::to_string(height) + " rows, expected " +
         std::to_string(expected_height));
  size_t need = 4 + size_t(GLYPH_COUNT) * height;
  if (b.size() < need) fail(path + " is truncated");
  return Psf1{height, std::vector<unsigned char>(b.begin() + 4, b.begin() + long(need))};
}

// Glyph `code` of `font` as height rows of 8 bytes (0 or 255).
void glyph_expand(const Psf1& font, int code, std::vector<int>& out) {
  for (int row = 0; row < font.height; ++row) {
    unsigned char bits = font.bits[size_t(code) * font.height + row];
    for (int x = 0; x < 8; ++x) out.push_back((bits & (0x80 >> x)) ? 255 : 0);
  }
}

void table_write(FILE* f, const char* name, const std::vector<int>& pixels) {
  std::fprintf(f, "constexpr uint8_t %s[%zu] = {\n", name, pixels.size());
  for (size_t i = 0; i < pixels.size(); i += 8) {
    for (size_t x = 0; x < 8; ++x) std::fprintf(f, "%d,", pixels[i + x]);
    std::fputc('\n', f);
  }
  std::fprintf(f, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) fail("usage: psf_glyphs OUTPUT FONT8X16 FONT8X8 FONT8X8_EXTRA");
  Psf1 font16 = psf1_read(argv[2], 16);
  Psf1 font8 = psf1_read(argv[3], 8);
  Psf1 extra8 = psf1_read(argv[4], 8);

  std::vector<int> glyphs16, glyphs8;
  for (int c = 0; c < GLYPH_COUNT; ++c) glyph_expand(font16, c, glyphs16);
  for (int c = 0; c < GLYPH_COUNT; ++c) {
    switch (c) {
      case 0x9B: glyph_expand(extra8, 0xBD, glyphs8); break;  // cent sign
      case 0x9D: glyph_expand(extra8, 0xBE, glyphs8); break;  // yen sign
      case 0xAF: glyph_expand(extra8, 0xAF, glyphs8); break;  // right guillemet
      default: glyph_expand(font8, c, glyphs8); break;
    }
  }

  std::string temporary = std::string(argv[1]) + ".part";
  FILE* f = std::fopen(temporary.c_str(), "w");
  if (!f) fail("cannot write " + temporary);
  std::fprintf(f, "// Generated at build time by tools/fontgen/psf_glyphs from the installed\n"
                  "// console fonts. Do not edit; do not commit.\n");
  table_write(f, "BUILTIN_GLYPHS_8X8", glyphs8);
  table_write(f, "BUILTIN_GLYPHS_8X16", glyphs16);
  if (std::fclose(f) != 0 || std::rename(temporary.c_str(), argv[1]) != 0)
    fail("cannot write " + std::string(argv[1]));
  return 0;
}
