// The ANSI code page 1252: every byte's character, the way back, and UTF-8 texts.
#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"

using namespace platform;

namespace {

TEST(CodePageTest, EveryByteComesBackFromItsCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    char32_t c = AnsiToUnicode(static_cast<unsigned char>(byte));
    EXPECT_EQ(UnicodeToAnsi(c), byte) << "byte " << byte;
  }
}

TEST(CodePageTest, TheWindowsPlacesOf0x80To0x9F) {
  struct Case {
    unsigned char byte;
    char32_t character;
  };
  const Case cases[] = {
      {0x80, U'\u20AC'},  // euro sign
      {0x85, U'\u2026'},  // ellipsis
      {0x91, U'\u2018'}, {0x92, U'\u2019'}, {0x93, U'\u201C'}, {0x94, U'\u201D'},
      {0x96, U'\u2013'},  // en dash
      {0x97, U'\u2014'},  // em dash
      {0x8A, U'\u0160'}, {0x9F, U'\u0178'},
      {0x81, U'\u0081'}, {0x8D, U'\u008D'}, {0x8F, U'\u008F'}, {0x90, U'\u0090'},
      {0x9D, U'\u009D'},  // undefined places keep their number
      {0xA0, U'\u00A0'}, {0xFC, U'\u00FC'}, {0x41, U'A'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiToUnicode(c.byte), c.character) << "byte " << int{c.byte};
    EXPECT_EQ(UnicodeToAnsi(c.character), c.byte) << "byte " << int{c.byte};
  }
  // The Latin-1 control characters Windows moved away have no place.
  for (char32_t gone : {U'\u0080', U'\u0096', U'\u0093', U'\u0100', U'\u2192', U'\U0001F600'}) {
    EXPECT_EQ(UnicodeToAnsi(gone), -1) << "U+" << std::hex << static_cast<uint32_t>(gone);
  }
}

TEST(CodePageTest, Utf8TextsConvertBothWays) {
  const std::string utf8 = "Debian Home \u2013 \u00FCn\u00EFc\u00F8d\u00E9 \u20AC \u201Cq\u201D";
  const std::string ansi = "Debian Home \x96 \xFCn\xEF" "c\xF8" "d\xE9 \x80 \x93q\x94";
  std::string out = "untouched";
  ASSERT_TRUE(Utf8ToAnsi(utf8, &out));
  EXPECT_EQ(out, ansi);
  EXPECT_EQ(AnsiToUtf8(ansi), utf8);
}

TEST(CodePageTest, Utf8TextsThatCannotBeStoredAreRefusedAsAWhole) {
  struct Case {
    std::string text;
    std::string unmapped;
  };
  const Case cases[] = {
      {"Arrow \u2192 here", "\u2192"},
      {"face \U0001F600", "\U0001F600"},
      {"\u0100", "\u0100"},
      {"bad \xC3", ""},          // cut short
      {"bad \xC0\xAF", ""},      // overlong form of "/"
      {"bad \xED\xA0\x80", ""},  // a surrogate
      {"bad \x96 byte", ""},     // a code-page byte is not UTF-8
  };
  for (const Case& c : cases) {
    std::string out = "untouched";
    std::string unmapped = "none";
    EXPECT_FALSE(Utf8ToAnsi(c.text, &out, &unmapped)) << c.text;
    EXPECT_EQ(out, "untouched") << c.text;
    EXPECT_EQ(unmapped, c.unmapped) << c.text;
  }
}

}  // namespace
