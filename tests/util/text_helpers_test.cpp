/*
 * Pins down the helpers for padding, cutting, number reading and text conversion, mostly with
 * tables of input and expected result. The refusal tests also compare the message of the
 * ConversionError, so a changed wording fails them. ToUtf8 turns the UTF-16 inputs into readable
 * text for failure messages and is itself checked in the Utf8 tests.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "util/integer_conversion.h"
#include "util/utils.h"
#include "util/vbs.h"

namespace sw2 {
namespace {

// "Max" at width 11 gets eight NULs, before it or after it. Text that has the width already, and
// widths of zero or below, leave the text unchanged.
TEST(PadTest, FillsUpToWidthAndNeverShortens) {
  struct Case { std::u16string text; char16_t fill; int width; std::u16string left, right; };
  // Built by count, because a literal of NULs would be taken as ending at its first one.
  const std::u16string zeros8(8, u'\0');
  const Case cases[] = {
      {u"7", u'0', 2, u"07", u"70"},
      {u"12", u'0', 2, u"12", u"12"},
      {u"123", u'0', 2, u"123", u"123"},
      {u"", u'0', 2, u"00", u"00"},
      {u"-1", u'0', 2, u"-1", u"-1"},
      {u"abc", u'x', 0, u"abc", u"abc"},
      {u"abc", u'x', -5, u"abc", u"abc"},
      {u"Max", u'\0', 11, zeros8 + u"Max", u"Max" + zeros8},
      {u"Exactly11ch", u'\0', 11, u"Exactly11ch", u"Exactly11ch"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadLeft(c.text, c.fill, c.width), c.left) << ToUtf8(c.text) << " " << c.width;
    EXPECT_EQ(PadRight(c.text, c.fill, c.width), c.right) << ToUtf8(c.text) << " " << c.width;
  }
}

// A negative count drops characters from the end: "abcdef" with -2 leaves "abcd". Counts beyond
// the length give the whole text, or nothing when negative.
TEST(LeftCharsTest, TakesStartOrDropsFromEnd) {
  struct Case { std::u16string text; int count; std::u16string expected; };
  const Case cases[] = {
      {u"07 Street Machine", 2, u"07"}, {u"ab", 5, u"ab"},     {u"abc", 0, u""},
      {u"abcdef", -2, u"abcd"},         {u"abc", -3, u""},     {u"abc", -10, u""},
      {u"", 3, u""},                    {u"", -3, u""},        {u"", 0, u""},
      {u"9", 2, u"9"},                  {u"abc", 3, u"abc"},   {u"abc", 1, u"a"},
  };
  for (const auto& c : cases) EXPECT_EQ(LeftChars(c.text, c.count), c.expected) << ToUtf8(c.text) << " " << c.count;
}

TEST(HexToIntTest, ReadsDigitPairsAndFullPatterns) {
  struct Case { std::u16string text; std::int32_t expected; };
  // The result is the low 32 bits: "1FFFFFFFF" has nine digits, loses the leading 1 and reads as
  // -1. Empty text counts as 0.
  const Case cases[] = {{u"7f", 127}, {u"00", 0}, {u"FF", 255}, {u"", 0},
                        {u"FFFFFFFF", -1}, {u"1FFFFFFFF", -1}, {u"80000000", INT32_MIN}, {u"7fffffff", INT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(HexToInt(c.text), c.expected) << ToUtf8(c.text);
}

// Blanks, signs and prefixes are refused here, although StrToInt takes them.
TEST(HexToIntTest, RefusesAnythingButHexDigits) {
  for (const std::u16string text : {u"1G", u" 1", u"-1", u"0x1", u"\u00e9"}) {
    try {
      HexToInt(text);
      // Reached only when no exception came, so silent acceptance fails the test.
      ADD_FAILURE() << "accepted " << ToUtf8(text);
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), "No Hex-Number");
    }
  }
}

TEST(StrToIntTest, AcceptsDecimalAndHexadecimalForms) {
  struct Case { std::u16string text; std::int32_t expected; };
  // Hexadecimal input fills all 32 bits, so $FFFFFFFF is -1, while decimal input has to lie in the
  // signed range. The sign stands before the prefix: -$10 is -16.
  const Case cases[] = {
      {u"0", 0},           {u"42", 42},        {u"  42", 42},          {u"+7", 7},
      {u"-7", -7},         {u"007", 7},        {u"2147483647", INT32_MAX}, {u"-2147483648", INT32_MIN},
      {u"2130706432", 2130706432}, {u"$10", 16}, {u"0x1F", 31},       {u"0X1f", 31},
      {u"x10", 16},        {u"X10", 16},       {u"$FFFFFFFF", -1},     {u"-$10", -16},
      {u"$000000001", 1},  {u"  -0x7FFFFFFF", -INT32_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.expected) << ToUtf8(c.text);
}

TEST(StrToIntTest, RejectsEverythingElseWithTheTextInTheMessage) {
  struct Case { std::u16string text; const char* message; };
  // Leading blanks are accepted but a trailing one is not. $123456789 needs more than 32 bits and
  // fails, whereas $000000001 with as many digits passes, so the value decides and not the length.
  // The message repeats the input between doubled single quotes.
  const Case cases[] = {
      {u"", "'''' is not a valid integer value"},
      {u"Un", "''Un'' is not a valid integer value"},
      {u"7x", "''7x'' is not a valid integer value"},
      {u"2147483648", "''2147483648'' is not a valid integer value"},
      {u"-2147483649", "''-2147483649'' is not a valid integer value"},
      {u"42 ", "''42 '' is not a valid integer value"},
      {u"-", "''-'' is not a valid integer value"},
      {u"$", "''$'' is not a valid integer value"},
      {u"0x", "''0x'' is not a valid integer value"},
      {u"$123456789", "''$123456789'' is not a valid integer value"},
      {u"1.5", "''1.5'' is not a valid integer value"},
      {u"--1", "''--1'' is not a valid integer value"},
      {u"\u00e9", "''\xc3\xa9'' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    // The variant without exceptions must refuse the same texts.
    EXPECT_FALSE(TryStrToInt(c.text).has_value()) << ToUtf8(c.text);
    try {
      StrToInt(c.text);
      ADD_FAILURE() << "accepted " << ToUtf8(c.text);
    } catch (const ConversionError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(Utf8Test, RoundTripsTextAndReplacesBrokenInput) {
  const std::u16string text = u"Max \u00e9\u4e2d\U0001F600";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  // Half a surrogate pair has no UTF-8 form and becomes U+FFFD, whose bytes are EF BF BD.
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(FromUtf8("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(FromLatin1("\xE9M"), u"\u00e9M");
}

TEST(Utf8Test, OnlyWellFormedSequencesGiveCharacters) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string text;
  };
  const std::u16string r = u"\uFFFD";
  // The number of replacements is part of the expectation. A sequence that starts well and is cut
  // short gives one: E2 82 before "A". In an overlong form the second byte is already wrong for
  // its lead byte, so E0 9F BF gives three, one for each byte. Some literals are split because a
  // following "A" or "b" would otherwise be read as part of the hexadecimal escape.
  const Case cases[] = {
      {"one to four bytes", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"A\u00e9\u20ac\U0001F600"},
      {"the edges of each length", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80",
       u"\u007f\u0080\u07ff\u0800\uffff\U00010000"},
      {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"just below the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"just above the surrogates", "\xEE\x80\x80", u"\uE000"},
      {"overlong NUL", "\xC0\x80", r + r},
      {"overlong two bytes", "\xC1\xBF", r + r},
      {"overlong three bytes", "\xE0\x9F\xBF", r + r + r},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", r + r + r + r},
      {"first surrogate", "\xED\xA0\x80", r + r + r},
      {"last surrogate", "\xED\xBF\xBF", r + r + r},
      {"a surrogate pair in six bytes", "\xED\xA0\xBD\xED\xB8\x80", r + r + r + r + r + r},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"lead byte F5", "\xF5\x80\x80\x80", r + r + r + r},
      {"bytes that never occur", "\xFE\xFF", r + r},
      {"a lone continuation byte", "a\x80" "b", u"a" + r + u"b"},
      {"cut short before a letter", "\xE2\x82" "A", r + u"A"},
      {"cut short at the end", "x\xF0\x9F\x98", u"x" + r},
      {"cut short before another sequence", "\xE2\xC3\xA9", r + u"\u00e9"},
      {"two lead bytes", "\xC3\xC3", r + r},
  };
  for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.what;
}

}  // namespace
}  // namespace sw2
