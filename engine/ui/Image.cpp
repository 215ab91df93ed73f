/*
 * Adds the sprite to the inherited fields and can fit the rect to it under any anchors.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace pincut {

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  Field(v, "sprite", sprite);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  if (RectTransform* rt = rectTransform()) rt->SetRectSize(sprite->nativeSize());
}

}  // namespace pincut
