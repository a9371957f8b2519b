// UTF-8 <-> UTF-16 on good and bad input: bad sequences become U+FFFD, nothing throws.
#include <gtest/gtest.h>

#include "platform/Utf.h"

namespace lumicrate {
namespace {

// Checks conversions between UTF-8 and UTF-16 on valid and invalid input, cutting UTF-16 text to a
// length, and case-blind comparison of ASCII only. On invalid UTF-8 each rejected byte becomes one
// U+FFFD, so a three-byte encoded surrogate gives three.
TEST(UtfTest, Utf8ToUtf16ReplacesEachBadSequence) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string utf16;
    bool valid;
  } cases[] = {
      {"ASCII", "IMG_0001.JPG", u"IMG_0001.JPG", true},
      {"Japanese", "写真", u"写真", true},
      {"outside the BMP", "😀", u"\xD83D\xDE00", true},
      {"U+FFFD itself", "\xEF\xBF\xBD", u"\xFFFD", true},
      {"NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
      {"lone continuation", "a\x80z", u"a\xFFFDz", false},
      {"cut sequence", "a\xE5\x86", u"a\xFFFD\xFFFD", false},
      {"overlong slash", "\xC0\xAF", u"\xFFFD\xFFFD", false},
      {"encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD", false},
      {"invalid lead", "\xFF", u"\xFFFD", false},
      {"Shift_JIS", "\x8e\xca\x90\x5e", u"\xFFFD\x0290^", false}, // CA 90 happens to be UTF-8
  };
  for (const auto& c : cases) {
    // A cut two-byte sequence gives two replacements, so the bad part keeps its byte count in
    // U+FFFD characters.
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
    EXPECT_EQ(IsValidUtf8(c.utf8), c.valid) << c.name;
    // A round trip is checked only for valid input, since replacement cannot be undone.
    if (c.valid) {
      EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.name;
    }
  }
}

TEST(UtfTest, Utf16ToUtf8ReplacesUnpairedSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"a\xD83Dz"), "a\xEF\xBF\xBDz");
  // A low surrogate before a high one pairs with nothing, so each gives its own three-byte U+FFFD.
  EXPECT_EQ(Utf16ToUtf8(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(u"x\xD83D"), "x\xEF\xBF\xBD");
}

TEST(UtfTest, CutNeverSplitsASurrogatePair) {
  EXPECT_EQ(CutUtf16(u"abc", 5), u"abc");
  EXPECT_EQ(CutUtf16(u"abc", 2), u"ab");
  // A limit of 2 would end between the two halves of the pair, so the whole pair is dropped and
  // only "a" remains.
  EXPECT_EQ(CutUtf16(u"a\xD83D\xDE00", 2), u"a");
  // With room for all three units the pair stays whole.
  EXPECT_EQ(CutUtf16(u"a\xD83D\xDE00", 3), u"a\xD83D\xDE00");
  EXPECT_EQ(CutUtf16(u"abc", 0), u"");
}

TEST(UtfTest, OnlyAsciiLettersCompareWithoutCase) {
  const struct {
    std::string a, b;
    bool equal, startsWith, contains;
  } cases[] = {
      {"Apple iPhone", "apple IPHONE", true, true, true},
      {"Content-Length: 5", "content-length:", false, true, true},
      {"My iPhone 12", "IPHONE", false, false, true},
      {".JPEG", ".jpg", false, false, false},
      // Bytes beyond ASCII are compared as they stand, whatever the locale.
      {"\xC3\x89", "\xC3\xA9", false, false, false},
      {"", "", true, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiEqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(AsciiStartsWithIgnoreCase(c.a, c.b), c.startsWith) << c.a << " / " << c.b;
    EXPECT_EQ(AsciiContainsIgnoreCase(c.a, c.b), c.contains) << c.a << " / " << c.b;
  }
}

} // namespace
} // namespace lumicrate
