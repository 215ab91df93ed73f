#pragma once
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace pincut {

// A picture for the UI: a rectangle of a texture atlas (a PNG). Content names
// sprites by path; "UI/Coin" is either
//   assets/UI/Coin.sprite.json  {"texture": "UI/Atlas", "rect": [x, y, w, h],
//                                "border": [left, bottom, right, top]}   (border optional)
//   or assets/UI/Coin.png       (the whole image is the sprite).
// Texture paths are content paths without the ".png". Rectangles are in pixels
// of the atlas with the origin at its top-left corner (the PNG's row order).
class Sprite : public Asset {
 public:
  static constexpr const char* kKind = "Sprite";
  const char* Kind() const override { return kKind; }

  std::string texture;  // content path of the atlas PNG, without extension
  vec2 textureSize{0};  // atlas size in pixels
  vec4 rect{0};         // x, y, width, height in atlas pixels
  vec4 border{0};       // nine-slice insets: left, bottom, right, top

  // One atlas pixel is one canvas unit: a 200 x 80 sprite sets a 200 x 80 rect.
  vec2 nativeSize() const { return vec2(rect.z, rect.w); }

  // A sprite made in code (placeholders, tests).
  static std::shared_ptr<Sprite> Create(std::string texture, vec2 textureSize, vec4 rect);

  // Cached by path; null (and a report on the error channel naming the file and
  // what was wrong) when the sprite cannot be had.
  static std::shared_ptr<Sprite> Load(const std::string& path);
  // Forgets the cache (tests that swap the content folder).
  static void ClearCache();
};

}  // namespace pincut
