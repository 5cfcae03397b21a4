// The screen's code page against Unicode: every code both ways, the letters it lacks
// brought to the nearest letter it has, and characters it cannot show refused.
#include "runtime/util/code_page.h"

#include <gtest/gtest.h>

TEST(CodePage, EveryCodeComesBackFromItsCharacter) {
  for (int code = 1; code < 256; ++code) {
    char32_t c = unicode_from_cp437(static_cast<uint8_t>(code));
    // Control characters come in as themselves, not as the glyphs codes 1 to 31 show.
    if (code < 32) {
      EXPECT_GE(c, 0x80u) << "code " << code << " shows a graphic, not a control";
      EXPECT_EQ(cp437_from_unicode(c), code) << "code " << code;
      EXPECT_EQ(cp437_from_unicode(static_cast<char32_t>(code)), code) << "control " << code;
      continue;
    }
    EXPECT_EQ(cp437_from_unicode(c), code) << "code " << code << " U+" << std::hex << uint32_t(c);
  }
  EXPECT_EQ(unicode_from_cp437(0), U'\0');
  EXPECT_EQ(cp437_from_unicode(U'\0'), 0);
  EXPECT_EQ(cp437_from_unicode(0x7F), 0x7F);  // typed Delete stays a control
}

TEST(CodePage, KnownCharactersOfTheTable) {
  struct Case {
    uint8_t code;
    char32_t c;
  } cases[] = {
      {1, U'☺'},    {3, U'♥'},    {16, U'►'},   {24, U'↑'},   {32, U' '},   {65, U'A'},
      {126, U'~'},  {127, U'⌂'},  {128, U'Ç'},  {155, U'¢'},  {158, U'₧'},  {159, U'ƒ'},
      {169, U'⌐'},  {176, U'░'},  {179, U'│'},  {201, U'╔'},  {219, U'█'},  {224, U'α'},
      {225, U'ß'},  {227, U'π'},  {230, U'µ'},  {238, U'ε'},  {248, U'°'},  {249, U'∙'},
      {250, U'·'},  {252, U'ⁿ'},  {254, U'■'},  {255, 0x00A0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(unicode_from_cp437(k.code), k.c) << "code " << int(k.code);
    EXPECT_EQ(cp437_from_unicode(k.c), k.code) << "code " << int(k.code);
  }
}

TEST(CodePage, LettersTypedAsTheScreenShowsThem) {
  struct Case {
    char32_t c;
    int32_t code;
  } cases[] = {
      // Hungarian letters the code page has.
      {U'é', 130}, {U'á', 160}, {U'í', 161}, {U'ó', 162}, {U'ö', 148}, {U'ú', 163},
      {U'ü', 129}, {U'É', 144}, {U'Ö', 153}, {U'Ü', 154},
      // The rest of Latin-1 it has.
      {U'Ç', 128}, {U'â', 131}, {U'ä', 132}, {U'à', 133}, {U'å', 134}, {U'ç', 135},
      {U'ê', 136}, {U'ë', 137}, {U'è', 138}, {U'ï', 139}, {U'î', 140}, {U'ì', 141},
      {U'Ä', 142}, {U'Å', 143}, {U'æ', 145}, {U'Æ', 146}, {U'ô', 147}, {U'ò', 149},
      {U'û', 150}, {U'ù', 151}, {U'ÿ', 152}, {U'£', 156}, {U'¥', 157}, {U'ñ', 164},
      {U'Ñ', 165}, {U'ª', 166}, {U'º', 167}, {U'¿', 168}, {U'¬', 170}, {U'½', 171},
      {U'¼', 172}, {U'¡', 173}, {U'«', 174}, {U'»', 175}, {U'±', 241}, {U'÷', 246},
      {U'²', 253}, {U'§', 21},  {U'¶', 20},
      // Double acutes: the same letter with the diaeresis.
      {U'ő', 148}, {U'ű', 129}, {U'Ő', 153}, {U'Ű', 154},
      // Latin-1 letters it lacks: the letter without the accent.
      {U'Á', 'A'}, {U'Í', 'I'}, {U'Ó', 'O'}, {U'Ú', 'U'}, {U'À', 'A'}, {U'Â', 'A'},
      {U'Ã', 'A'}, {U'È', 'E'}, {U'Ê', 'E'}, {U'Ë', 'E'}, {U'Ì', 'I'}, {U'Î', 'I'},
      {U'Ï', 'I'}, {U'Ð', 'D'}, {U'Ò', 'O'}, {U'Ô', 'O'}, {U'Õ', 'O'}, {U'Ø', 'O'},
      {U'Ù', 'U'}, {U'Û', 'U'}, {U'Ý', 'Y'}, {U'ã', 'a'}, {U'ð', 'd'}, {U'õ', 'o'},
      {U'ø', 'o'}, {U'ý', 'y'},
      // Latin-2 letters.
      {U'Ą', 'A'}, {U'ą', 'a'}, {U'Ă', 'A'}, {U'ă', 'a'}, {U'Ć', 'C'}, {U'č', 'c'},
      {U'Ď', 'D'}, {U'đ', 'd'}, {U'Ę', 'E'}, {U'ě', 'e'}, {U'Ĺ', 'L'}, {U'ľ', 'l'},
      {U'Ł', 'L'}, {U'ł', 'l'}, {U'Ń', 'N'}, {U'ň', 'n'}, {U'Ŕ', 'R'}, {U'ř', 'r'},
      {U'Ś', 'S'}, {U'š', 's'}, {U'Ş', 'S'}, {U'ţ', 't'}, {U'Ť', 'T'}, {U'Ů', 'U'},
      {U'ů', 'u'}, {U'Ź', 'Z'}, {U'ż', 'z'}, {U'Ž', 'Z'},
      // Controls as typed.
      {U'\r', 13}, {U'\b', 8}, {U'\t', 9}, {0x1B, 27},
  };
  for (const Case& k : cases)
    EXPECT_EQ(cp437_from_unicode(k.c), k.code) << "U+" << std::hex << uint32_t(k.c);
}

TEST(CodePage, CharactersItCannotShowHaveNoCode) {
  const char32_t cases[] = {
      0x00A4, 0x00A6, 0x00A8, 0x00A9, 0x00AE, 0x00AF, 0x00B3, 0x00B4, 0x00B8,  // Latin-1 signs
      0x00B9, 0x00BE, 0x00D7, 0x00DE, 0x00FE, 0x0080, 0x009F,
      0x02DD, 0x02C7,                        // Latin-2 accents alone
      0x0152, 0x0416, 0x05D0, 0x20AC,        // Œ, Cyrillic, Hebrew, euro
      0x4E2D, 0x6587, 0xAC00,                // CJK, Hangul
      0x1F600, 0x1F44D, 0xFFFD, 0x10FFFF, 0x110000,
  };
  for (char32_t c : cases) EXPECT_EQ(cp437_from_unicode(c), CP437_NONE) << "U+" << std::hex << uint32_t(c);
}
