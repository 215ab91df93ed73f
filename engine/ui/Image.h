#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace pincut {

// A sprite stretched over its rect, tinted by `color`. Without a sprite it is a
// plain rectangle of the tint (panel backgrounds, hit areas).
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;

  void Fields(FieldVisitor& v) override;

  // Makes the rect the sprite's size (one atlas pixel per canvas unit); without
  // a sprite it does nothing.
  void SetNativeSize();
};

}  // namespace pincut
