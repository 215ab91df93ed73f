/*
 * Holds the catalogue rows and grants the default goods. Ownership is recorded by a row's
 * position, not its goodsId, so reordering rows changes which goods a player owns.
 */
#include "game/store/GoodsData.h"

#include "engine/ui/Sprite.h"
#include "game/data/UserData.h"

namespace pincut {

void GoodsElement::Fields(FieldVisitor& v) {
  Field(v, "goodsId", goodsId);
  Field(v, "ICON", ICON);
  Field(v, "goodsType", goodsType);
  Field(v, "isDefaultUnlocked", isDefaultUnlocked);
}

void GoodsData::Fields(FieldVisitor& v) { Field(v, "goodsElements", goodsElements); }

void GoodsData::SetDefaultLocked() const {
  for (size_t i = 0; i < goodsElements.size(); ++i)
    if (goodsElements[i].isDefaultUnlocked) UserData::SetUnLocked(int(i));
}

}  // namespace pincut
