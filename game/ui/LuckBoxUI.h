#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/store/GoodsData.h"

namespace pincut {

class Button;
class Image;
class Sprite;
class Text;
class BoxItem;

// The lucky box screen: three keys open boxes of coins, one box holds the big
// prize; a video buys three more keys, twice before the final look.
class LuckBoxUI : public Component {
 public:
  std::shared_ptr<Sprite> CoinICON;
  Ref<Transform> groups;
  Ref<Image> BigGoodsICON;
  Ref<Text> coinTxt;
  std::vector<Ref<BoxItem>> boxItems;
  Ref<Transform> doneStyle;
  Ref<Transform> normalStyle;
  Ref<Transform> VedioGetKeyStyle;
  Ref<Button> wachVideoGet3KeyBtn;
  Ref<Button> NoThanksBtn;
  int32_t ClikNum = 0;
  int32_t WachVedioCount = 0;
  Ref<Transform> keyPanel;
  int32_t remainKeyNum = 3;
  Ref<Button> OkBtn;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  void Init();
  void OpenOneBox();
  void UpdateKeyUI();
  void OnWachVideoGet3KeyBtn();
  void OnNoThanksBtnBtn();
  void OnOkBtn();

  const GoodsElement& BigPrize() const { return targetBigGoods; }

 private:
  GoodsElement targetBigGoods;
  void Leave();
};

}  // namespace pincut
