#pragma once
#include "engine/core/Component.h"
#include "game/store/GoodsData.h"

namespace pincut {

class LuckBoxUI;

// One box of the lucky box screen: closed until a key opens it, then shows its
// coins or the pin skin it holds.
class BoxItem : public Component {
 public:
  bool isOpen = false;
  bool isHeaderReward = false;
  int32_t rewardCoinNum = 0;
  GoodsElement nowReward;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  void ResetSelf();
  void SetReward(bool b, GoodsElement goodsElement, int coinNum);
  void OnClikLuckBoxBtn();
  void DoCOINAnimtion();

 private:
  void ShowChild(const char* path, bool shown);
  LuckBoxUI* Screen();
};

}  // namespace pincut
