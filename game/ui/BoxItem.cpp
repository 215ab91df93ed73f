#include "game/ui/BoxItem.h"

#include "engine/core/SaturatingAdd.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/UserData.h"
#include "game/ui/LuckBoxUI.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace pincut {

void BoxItem::Fields(FieldVisitor& v) {
  Field(v, "isOpen", isOpen);
  Field(v, "isHeaderReward", isHeaderReward);
  Field(v, "rewardCoinNum", rewardCoinNum);
  Field(v, "nowReward", nowReward);
}

void BoxItem::Awake() {
  if (Button* b = gameObject()->GetComponent<Button>()) b->onClick.AddListener([this] { OnClikLuckBoxBtn(); });
}

void BoxItem::ShowChild(const char* path, bool shown) {
  if (Transform* t = transform()->Find(path)) t->gameObject()->SetActive(shown);
}

LuckBoxUI* BoxItem::Screen() {
  if (UIManager* ui = UIManager::Instance; ui && ui->luckBoxUI) return ui->luckBoxUI;
  // A box laid out without the screen manager still belongs to the screen above it.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (LuckBoxUI* s = t->gameObject()->GetComponent<LuckBoxUI>()) return s;
  return nullptr;
}

void BoxItem::ResetSelf() {
  isOpen = false;
  ShowChild("Open", false);
  ShowChild("Close", true);
}

void BoxItem::SetReward(bool b, GoodsElement goodsElement, int coinNum) {
  nowReward = std::move(goodsElement);
  isHeaderReward = b;
  ShowChild("Open/COIN", !b);
  ShowChild("Open/Goods", b);
  if (b) {
    if (Transform* t = transform()->Find("Open/Goods/Image"))
      if (Image* img = t->gameObject()->GetComponent<Image>()) img->sprite = nowReward.ICON;
  } else {
    rewardCoinNum = coinNum;
    if (Transform* t = transform()->Find("Open/COIN/Text"))
      if (Text* txt = t->gameObject()->GetComponent<Text>()) txt->text = std::to_string(coinNum);
  }
}

void BoxItem::OnClikLuckBoxBtn() {
  screens::Click();
  LuckBoxUI* screen = Screen();
  if (!screen || screen->ClikNum > 2 || isOpen) return;
  isOpen = true;
  screen->OpenOneBox();
  ShowChild("Open", true);
  ShowChild("Close", false);
  if (isHeaderReward) {
    Preferences::Batch batch;
    UserData::SetUnLocked(nowReward.goodsId);
    UserData::SetCollect(nowReward.goodsId);
  } else {
    DoCOINAnimtion();
  }
}

// A box pays what it shows, with the screen manager's coin flight from the box
// into the counter. The flight runs on the screen manager so that leaving the
// lucky box screen at once still pays.
void BoxItem::DoCOINAnimtion() {
  if (UIManager* ui = UIManager::Instance)
    ui->StartRoutine(ui->IE_DoCoinAnimation(transform(), rewardCoinNum));
  else
    UserData::CoinNum(AddSaturated(UserData::CoinNum(), rewardCoinNum));
}

}  // namespace pincut
