#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace pincut {

class Sprite;

enum class GoodsType : int32_t { Ball = 0, Bowling = 1, Coin = 2 };

// One row of the goods catalogue; copied by value.
struct GoodsElement {
  int32_t goodsId = 0;
  std::shared_ptr<Sprite> ICON;
  GoodsType goodsType = GoodsType::Ball;
  bool isDefaultUnlocked = false;

  void Fields(FieldVisitor& v);
};

// The catalogue: an authored data asset (assets/Data/GoodsData.json).
class GoodsData : public Asset {
 public:
  static constexpr const char* kKind = "GoodsData";
  const char* Kind() const override { return kKind; }

  std::vector<GoodsElement> goodsElements;

  void Fields(FieldVisitor& v);
  // Owns the default goods; it never locks anything, whatever its name says.
  void SetDefaultLocked() const;
};

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::GoodsType, {0, "Ball"}, {1, "Bowling"}, {2, "Coin"});
