// The dialogue's screens as golden fixture text.
#include "tools/testkit/dialogue_screens.h"

namespace testkit {

const std::string DIALOGUE_NAME_PROMPT = "Kerem adja meg a neve't: ? ";
const std::string DIALOGUE_COUNT_PROMPT = "Hany csillagot szeretne?? ";
const std::string DIALOGUE_AGAIN = "Ker me'g csillagot? (i\\n)";
const std::string DIALOGUE_FAREWELL = "Koszonom hogy hasznaltad a szoftvert!";
const std::string DIALOGUE_PRESS = "Press any key to continue";

namespace {

// Rows 1 to 24 from lines[first] on, then the bottom row.
std::string screen_text(const std::vector<std::string>& lines, size_t first,
                        const std::string& bottom) {
  std::string text = "screen 80 25\n";
  for (size_t row = 0; row < 24; ++row) {
    size_t line = first + row;
    text += "|" + (line < lines.size() ? lines[line] : std::string()) + "|\n";
  }
  return text + "|" + bottom + "|\nattributes all 07\n";
}

}  // namespace

std::string dialogue_screen(const std::vector<std::string>& lines) {
  return screen_text(lines, lines.size() <= 24 ? 0 : lines.size() - 24, "");
}

std::string dialogue_final_screen(const std::vector<std::string>& lines) {
  // The farewell's line break leaves the cursor on a row of its own.
  return screen_text(lines, lines.size() < 24 ? 0 : lines.size() - 23, DIALOGUE_PRESS);
}

}  // namespace testkit
