/*
 * Checks the conversion between the game's one-byte letters and UTF-16 in both directions. Chosen
 * bytes and a round trip cover what can be stored; the second test covers characters that cannot.
 */
#include "util/game_text.h"

#include <gtest/gtest.h>

#include "util/utils.h"

namespace sw2 {
namespace {

TEST(GameText, EveryByteDecodesToItsWindows1252LetterAndBack) {
  struct Case { unsigned char byte; char16_t letter; };
  // 0x81 and 0x9D have no letter in Windows-1252 and are expected as the control characters of the
  // same number, so they survive the way back.
  const Case cases[] = {
      {0x41, u'A'},      {0x80, u'\u20ac'}, {0x8A, u'\u0160'}, {0x8C, u'\u0152'}, {0x9F, u'\u0178'},
      {0x81, u'\u0081'}, {0x9D, u'\u009d'}, {0xA0, u'\u00a0'}, {0xE9, u'\u00e9'}, {0xFF, u'\u00ff'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeGameText(std::string(1, static_cast<char>(c.byte))), std::u16string(1, c.letter)) << int{c.byte};
  }
  std::string all;
  // NUL is left out, which makes 255 bytes.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string text = DecodeGameText(all);
  ASSERT_EQ(text.size(), all.size()) << "one letter per byte";
  EXPECT_EQ(EncodeGameText(text), all) << "every byte comes back as it was";
  EXPECT_EQ(FirstUnstorableCharacter(text), std::nullopt);
}

TEST(GameText, ALetterOutsideTheCodePageIsNamedAndNothingEncoded) {
  struct Case { std::u16string text; std::optional<char32_t> unstorable; };
  const Case cases[] = {
      {u"\u20acuro", std::nullopt},
      {u"\u0141ukasz", U'\u0141'},
      {u"J\u00fcrgen \u0151", U'\u0151'},
      {u"Max\U0001F600", U'\U0001F600'},  // a surrogate pair is one character
      {u"\u0100", U'\u0100'},              // just above Latin-1: no low-8-bit stand-in
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstUnstorableCharacter(c.text), c.unstorable) << ToUtf8(c.text);
    // One unstorable character makes the whole result empty.
    EXPECT_EQ(EncodeGameText(c.text).has_value(), !c.unstorable) << ToUtf8(c.text);
  }
  // The escape ends at "u", which is no hexadecimal digit.
  EXPECT_EQ(EncodeGameText(u"\u20acuro"), "\x80uro");
}

}  // namespace
}  // namespace sw2
