#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace pincut {

class Font;
struct Glyph;

enum class TextAnchor : int32_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// One placed glyph, in the rect's own units with the origin at the rect's
// bottom-left corner.
struct GlyphQuad {
  char32_t code = 0;
  vec2 min{0};
  vec2 max{0};
  const Glyph* glyph = nullptr;  // null: the font lacks it (or there is no font)
};

struct TextLayoutResult {
  std::vector<GlyphQuad> glyphs;  // spaces and line breaks take room but get no quad
  int lineCount = 0;
  vec2 size{0};  // widest line, height of all lines
};

struct TextStyle {
  const Font* font = nullptr;
  float fontSize = 40;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at the rect's width
};

// Lays text out with a font's metrics scaled to the font size, or, without a
// font, with fixed metrics (half an em per narrow character, a full em per wide
// one) so that rects and alignment work before any atlas exists. Lines break at
// '\n', and, when wrapping, after spaces, around East Asian characters, or
// inside a word too long for a line.
class TextLayout {
 public:
  static TextLayoutResult Layout(std::string_view utf8, const TextStyle& style, vec2 rectSize);
  static float Advance(const Font* font, char32_t c, float fontSize);
  static float LineHeight(const Font* font, float fontSize, float lineSpacing);
};

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::TextAnchor, {0, "UpperLeft"}, {1, "UpperCenter"}, {2, "UpperRight"}, {3, "MiddleLeft"},
                  {4, "MiddleCenter"}, {5, "MiddleRight"}, {6, "LowerLeft"}, {7, "LowerCenter"}, {8, "LowerRight"});
