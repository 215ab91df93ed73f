/*
 * Checks the conversion between the engine's UTF-8 strings and Java's UTF-16. Valid text must
 * survive a round trip unchanged, and broken input in either form must turn into U+FFFD.
 */
#include <gtest/gtest.h>

#include "engine/java/JavaText.h"

using namespace pincut;

TEST(JavaText, RoundTripsEveryPlane) {
  // The explicit length 3 keeps the zero byte inside the string, and the last case is U+10FFFF,
  // the highest code point.
  const std::string cases[] = {
      "", "BOTTOM", "展示banner", "关闭banner", "金币不足 🎳", std::string("a\0b", 3), "\xF4\x8F\xBF\xBF"};
  for (const std::string& text : cases) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text) << text;
  // A character outside the BMP is a surrogate pair in Java, never modified UTF-8's six bytes.
  EXPECT_EQ(Utf8ToUtf16("🎳"), std::u16string(u"\xD83C\xDFB3"));
}

TEST(JavaText, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  // A broken sequence gives one replacement however many bytes it has, and a good character after
  // it, such as the "z", is kept.
  const Case cases[] = {
      {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
      {"truncated sequence at the end", "a\xE5\xB1", u"a\uFFFD"},
      {"truncated sequence before ASCII", "\xE5\xB1z", u"\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
      {"invalid lead byte", "\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;

  EXPECT_EQ(Utf16ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy") << "lone high surrogate";
  EXPECT_EQ(Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD") << "lone low surrogate";
}
