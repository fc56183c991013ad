/*
 * Checks the UTF-8 helpers: white-space classification, validation, trimming, decoding, counting,
 * encoding and lower-casing.
 */
#include "support/unicode.h"

#include <gtest/gtest.h>

namespace scriblon::support {
namespace {

TEST(UnicodeTest, WhiteSpaceIsExactlyTheUnicodeSet) {
  // The set includes NEL, no-break space and ideographic space. The Mongolian vowel separator,
  // zero-width space, word joiner and byte order mark are excluded.
  for (char32_t c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2005, 0x200A, 0x2028,
                     0x2029, 0x202F, 0x205F, 0x3000}) {
    EXPECT_TRUE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
  }
  for (char32_t c : {0x08, 0x1F, 0x41, 0x180E, 0x200B, 0x2060, 0xFEFF}) {
    EXPECT_FALSE(is_white_space(c)) << std::hex << static_cast<unsigned>(c);
  }
}

TEST(UnicodeTest, Utf8Validation) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  // Validation rejects overlong forms, surrogates, code points above U+10FFFF, stray continuation
  // bytes and truncated ends. The cases with sixteen leading ASCII bytes check that bytes after a
  // long ASCII run are still validated.
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {std::string("nul\0inside", 10), true},
      {"\xC3", false},              // truncated
      {"\xC0\xAF", false},          // overlong
      {"\xC1\xBF", false},          // overlong U+007F, the highest one in two bytes
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF, the highest code point
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xFF", false},
      {"\x80", false},
      {"sixteen ascii by\xC3\xA9tes after", true},
      {"sixteen ascii by\xC3", false},
      {"sixteen ascii bytes then \xED\xA0\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(UnicodeTest, TrimRemovesUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim("\xC2\xA0 \t title \xE3\x80\x80\n"), "title");
  EXPECT_EQ(trim("\xE1\xA0\x8E"
                 "x"),
            "\xE1\xA0\x8E"
            "x");  // U+180E is not white space
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(trim_start("  a "), "a ");
  EXPECT_EQ(trim_end("  a "), "  a");
}

TEST(UnicodeTest, TruncatedSequencesNeverRunPastTheEnd) {
  // A truncated sequence at either end is left in place by trim rather than read past the text.
  EXPECT_EQ(trim("a \xE2\x82"), "a \xE2\x82");
  EXPECT_EQ(trim("\xF0"), "\xF0");
  std::size_t pos = 0;
  // Decoding a truncated sequence moves pos only to the end of the two bytes present.
  next_code_point("\xF0\x9F", pos);
  EXPECT_EQ(pos, 2u);
}

TEST(UnicodeTest, CodePointIterationAndCounting) {
  const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80";
  EXPECT_EQ(count_code_points(text), 3u);
  std::size_t pos = 0;
  EXPECT_EQ(next_code_point(text, pos), U'a');
  EXPECT_EQ(next_code_point(text, pos), U'\u00E9');
  EXPECT_EQ(next_code_point(text, pos), U'\U0001F600');
  EXPECT_EQ(pos, text.size());
  std::string round_trip;
  // append_utf8 produces one to four bytes, and these round-trip the decoded code points.
  for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}) append_utf8(round_trip, c);
  EXPECT_EQ(round_trip, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(UnicodeTest, LowerCasingIsFull) {
  EXPECT_EQ(to_lower("NOTE"), "note");
  EXPECT_EQ(to_lower("\xC3\x84RGER"), "\xC3\xA4rger");                          // Ä
  // Full mapping can change length: İ becomes i plus a combining dot above.
  EXPECT_EQ(to_lower("\xC4\xB0"), "i\xCC\x87");                                 // İ -> i + dot above
  // Σ becomes final ς only at the end of a word after a letter, so a lone Σ becomes σ.
  EXPECT_EQ(to_lower("\xCE\xA3\xCE\x91\xCE\xA3"), "\xCF\x83\xCE\xB1\xCF\x82");  // ΣΑΣ -> σας
  EXPECT_EQ(to_lower("\xCE\xA3"), "\xCF\x83");                                  // a lone sigma is not final
}

}  // namespace
}  // namespace scriblon::support
