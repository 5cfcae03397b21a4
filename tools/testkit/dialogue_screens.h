// The dialogue's screens as golden screens, for every test that watches the dialogue: the
// transcripts run without a window and the same dialogue typed into the real window must
// read the same at the same points.
#pragma once

#include <string>
#include <vector>

namespace testkit {

extern const std::string DIALOGUE_NAME_PROMPT;   // INPUT's prompt with its "? "
extern const std::string DIALOGUE_COUNT_PROMPT;  // the same for the number of stars
extern const std::string DIALOGUE_AGAIN;
extern const std::string DIALOGUE_FAREWELL;
extern const std::string DIALOGUE_PRESS;         // END's prompt on the bottom row

// The screen while the dialogue waits in INPUT, after it printed `lines`, the last being the
// prompt with what has been typed so far: rows 1 to 24 show them from the top, or the last
// 24 once they no longer fit; row 25 is empty. Golden fixture text, every attribute 07,
// cursor not compared.
std::string dialogue_screen(const std::vector<std::string>& lines);
// The screen at the final prompt: rows 1 to 24 show the lines from the top, or once they no
// longer fit, the last 23 above the empty row the cursor waits on; row 25 holds only END's
// prompt.
std::string dialogue_final_screen(const std::vector<std::string>& lines);

}  // namespace testkit
