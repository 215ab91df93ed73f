#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace pincut {

// One glyph of a font's atlas. Metrics are in atlas pixels at the font's
// `size`; Text scales them to its fontSize.
struct Glyph {
  vec4 rect{0};       // x, y, width, height in the atlas (origin top-left)
  vec2 offset{0};     // from the pen on the baseline to the glyph's top-left corner, y up
  float advance = 0;  // pen movement after the glyph
};

// A glyph atlas. Content names fonts by path: "Fonts/Main" is
// assets/Fonts/Main.font.json:
//   {"texture": "Fonts/Main", "size": 32, "lineHeight": 40, "ascent": 30,
//    "glyphs": [{"code": 65, "rect": [x, y, w, h], "offset": [x, y], "advance": 18}, ...]}
// The atlas baker writes this file next to its PNG.
class Font : public Asset {
 public:
  static constexpr const char* kKind = "Font";
  const char* Kind() const override { return kKind; }

  std::string texture;  // content path of the atlas PNG, without extension
  vec2 textureSize{0};
  float size = 32;  // the pixel size the atlas was baked at
  float lineHeight = 40;
  float ascent = 30;  // baseline below the top of a line
  // The baker's mark of a distance-field atlas ("distanceField":
  // {"distanceScale": pixels per full step of the stored distance}); 0 for a
  // plain coverage atlas, or when the mark is not a positive number.
  float distanceScale = 0;
  std::unordered_map<char32_t, Glyph> glyphs;

  // Null when the font has no glyph for c.
  const Glyph* Find(char32_t c) const;

  // Cached by path; null (reported on the error channel) when it cannot be had.
  static std::shared_ptr<Font> Load(const std::string& path);
  static void ClearCache();
};

}  // namespace pincut
