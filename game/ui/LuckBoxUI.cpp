/*
 * Deals prizes into the boxes and keeps count of the keys. Init fills the boxes under groups and
 * puts the big prize in a random one. A pressed BoxItem calls OpenOneBox, which spends a key and
 * swaps the look on the third. BoxItem refuses to open once ClikNum is above 2, so ClikNum and
 * remainKeyNum have to be reset together, as Init and the video callback do.
 */
#include "game/ui/LuckBoxUI.h"

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/platform/ADHelper.h"
#include "game/store/StoreUI.h"
#include "game/ui/BoxItem.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace pincut {
namespace {

using screens::Click;
using screens::Show;

constexpr int kBigCoins = 2000;

// A missing screen manager or store gives an empty list, which Init treats like a range with no
// locked skins: the big prize becomes coins.
std::vector<GoodsElement> LockedPins(std::array<int, 2> range) {
  UIManager* ui = UIManager::Instance;
  StoreUI* store = ui ? ui->storeUI.get() : nullptr;
  return store ? store->GetLockedGoodsElementByBowlingWhitRange(range) : std::vector<GoodsElement>{};
}

}  // namespace

void LuckBoxUI::Fields(FieldVisitor& v) {
  Field(v, "CoinICON", CoinICON);
  Field(v, "groups", groups);
  Field(v, "BigGoodsICON", BigGoodsICON);
  Field(v, "coinTxt", coinTxt);
  Field(v, "boxItems", boxItems);
  Field(v, "doneStyle", doneStyle);
  Field(v, "normalStyle", normalStyle);
  Field(v, "VedioGetKeyStyle", VedioGetKeyStyle);
  Field(v, "wachVideoGet3KeyBtn", wachVideoGet3KeyBtn);
  Field(v, "NoThanksBtn", NoThanksBtn);
  Field(v, "ClikNum", ClikNum);
  Field(v, "WachVedioCount", WachVedioCount);
  Field(v, "keyPanel", keyPanel);
  Field(v, "remainKeyNum", remainKeyNum);
  Field(v, "OkBtn", OkBtn);
}

void LuckBoxUI::Awake() {
  if (Button* b = wachVideoGet3KeyBtn) b->onClick.AddListener([this] { OnWachVideoGet3KeyBtn(); });
  if (Button* b = NoThanksBtn) b->onClick.AddListener([this] { OnNoThanksBtnBtn(); });
  if (Button* b = OkBtn) b->onClick.AddListener([this] { OnOkBtn(); });
}

void LuckBoxUI::Init() {
  remainKeyNum = 3;
  UpdateKeyUI();
  ClikNum = 0;
  gameObject()->SetActive(true);
  Show(normalStyle, true);
  Show(doneStyle, false);
  Show(VedioGetKeyStyle, false);

  const std::vector<GoodsElement> candidates = LockedPins({27, 35});
  // The 0 for an empty list is never used as an index, since r is read only when skinPrize holds.
  const int r = candidates.empty() ? 0 : Random::Range(0, int(candidates.size()));
  Show(coinTxt, candidates.empty());
  const bool skinPrize = !candidates.empty();
  if (skinPrize) {
    targetBigGoods = candidates[size_t(r)];
    if (Image* img = BigGoodsICON) img->sprite = targetBigGoods.ICON;
  } else {
    if (Image* img = BigGoodsICON) img->sprite = CoinICON;
    if (Text* t = coinTxt) t->text = std::to_string(kBigCoins);
    // Starting from a blank row keeps nothing of a skin drawn by an earlier Init.
    targetBigGoods = GoodsElement{};
    targetBigGoods.goodsId = 0;
    targetBigGoods.goodsType = GoodsType::Coin;
    targetBigGoods.isDefaultUnlocked = false;
  }

  boxItems.clear();
  Transform* parent = groups;
  const int n = parent ? parent->childCount() : 0;
  // Leaves boxItems empty and keeps the draw below from being asked for an index out of none.
  if (n == 0) return;
  const int big = Random::Range(0, n);
  for (int i = 0; i < n; ++i) {
    BoxItem* box = parent->GetChild(i)->gameObject()->GetComponent<BoxItem>();
    // Added before the null check, so positions in boxItems match the child order and an entry may
    // be empty.
    boxItems.emplace_back(box);
    if (!box) continue;
    box->ResetSelf();
    // Only the big box can pass true and so unlock goods when opened; the others store the same
    // goods but pay their own coins.
    if (i == big)
      box->SetReward(skinPrize, targetBigGoods, skinPrize ? 0 : kBigCoins);
    else
      box->SetReward(false, targetBigGoods, Random::Range(30, 80));
  }
}

// Key i is lit while i is below remainKeyNum: with 2 keys left, keys 0 and 1 are lit and key 2 is
// dark.
void LuckBoxUI::UpdateKeyUI() {
  Transform* panel = keyPanel;
  for (int i = 0; panel && i < 3 && i < panel->childCount(); ++i)
    if (Transform* get = panel->GetChild(i)->Find("Get")) get->gameObject()->SetActive(i < remainKeyNum);
}

void LuckBoxUI::OpenOneBox() {
  ClikNum += 1;
  if (ClikNum >= 3) {
    // Starting from a count of 0, the third box offers a video, the sixth offers another, and the
    // ninth finds the count at 2, shows the final look and sets the count back to 0.
    if (WachVedioCount >= 2) {
      WachVedioCount = 0;
      Show(doneStyle, true);
      Show(normalStyle, false);
      Show(VedioGetKeyStyle, false);
    } else {
      Show(doneStyle, false);
      Show(normalStyle, false);
      Show(VedioGetKeyStyle, true);
    }
  }
  // The final look takes its key as well: a lit key there would promise a box
  // that can no longer be opened.
  remainKeyNum -= 1;
  UpdateKeyUI();
}

void LuckBoxUI::OnWachVideoGet3KeyBtn() {
  // The refill happens in the callback, not on the press. Boxes already opened stay open, so the
  // new keys go to the remaining ones.
  ADHelper::ShowVideo([this] {
    Click();
    remainKeyNum = 3;
    ClikNum = 0;
    WachVedioCount += 1;
    UpdateKeyUI();
    Show(normalStyle, true);
    Show(VedioGetKeyStyle, false);
  });
}

void LuckBoxUI::Leave() {
  Click();
  gameObject()->SetActive(false);
  if (UIManager* ui = UIManager::Instance) ui->OnClikNextLevelBtnBtn();
}

void LuckBoxUI::OnNoThanksBtnBtn() { Leave(); }
void LuckBoxUI::OnOkBtn() { Leave(); }

}  // namespace pincut
