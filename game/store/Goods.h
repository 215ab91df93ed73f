#pragma once
#include "engine/core/Component.h"

namespace pincut {

// One cell of the store: shows its goods locked or owned and selects it when pressed.
class Goods : public Component {
 public:
  int32_t goodsId = 0;
  bool isSetDefaultSize = false;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  void SetStyle();
  void SetHighlighting(bool isActive);
  void OncilkGoods();
};

}  // namespace pincut
