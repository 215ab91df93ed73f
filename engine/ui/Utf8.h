#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pincut {

// The UTF-8 the UI needs: texts are stored as UTF-8 (the player reads Chinese),
// drawn and measured per code point, and edited a code point at a time.
class Utf8 {
 public:
  // Malformed bytes (truncated sequences, overlong forms, surrogates, values
  // above U+10FFFF) each decode as U+FFFD, so bad text shows as boxes instead of
  // derailing the layout.
  static std::u32string Decode(std::string_view text);
  static void Append(std::string& out, char32_t codePoint);
  static std::string Encode(std::u32string_view text);
  static size_t Length(std::string_view text);
  // Drops the last code point (whole, never half of one).
  static void PopBack(std::string& text);
  // East Asian wide characters: a line may break between any two of them.
  static bool IsWide(char32_t c);
};

}  // namespace pincut
