/*
 * Runs the gift lottery and its payout. StartLottery draws one skin from the store's still locked
 * candidates and records it at once, or, when none is left, launches a coin flight worth 500. The
 * flight books its sum with PassRecord before the first wait and settles it after the last one, so
 * payment does not depend on this screen staying open. OnClikOKBTN grants nothing; it closes the
 * screen and hands control back to UIManager.
 */
#include "game/ui/GiftUI.h"

#include "engine/core/Random.h"
#include "engine/core/SaturatingAdd.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/UserData.h"
#include "game/flow/PassRecord.h"
#include "game/store/StoreUI.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace pincut {

using screens::Show;

void GiftUI::Fields(FieldVisitor& v) {
  Field(v, "root", root);
  Field(v, "Open", Open);
  Field(v, "GoodsICON", GoodsICON);
  Field(v, "OKBTN", OKBTN);
  Field(v, "coinGroups", coinGroups);
  Field(v, "OPEN_ICON", OPEN_ICON);
}

void GiftUI::Awake() {
  if (Button* b = OKBTN) b->onClick.AddListener([this] { OnClikOKBTN(); });
}

bool GiftUI::OnMessage(std::string_view method, const std::string&) {
  if (method != "StartLottery") return false;
  StartLottery();
  return true;
}

// Puts the scale back to 1, because StartLottery leaves it at 0 and the object would otherwise
// stay shrunk the next time it is shown.
void GiftUI::Init() {
  gameObject()->SetActive(true);
  Show(root, true);
  Show(Open, false);
  transform()->SetLocalScale(vec3(1));
}

void GiftUI::StartLottery() {
  transform()->SetLocalScale(vec3(0));
  Show(Open, true);
  Show(OPEN_ICON, true);
  UIManager* ui = UIManager::Instance;
  StoreUI* store = ui ? ui->storeUI.get() : nullptr;
  // Without a screen manager or store the list is empty, so the player gets the coins instead of a
  // skin.
  const std::vector<GoodsElement> candidates =
      store ? store->GetLockedGoodsElementByBowlingWhitRange({36, 41}) : std::vector<GoodsElement>{};
  SceneObject* open = Open;
  Transform* icon = open ? open->transform()->Find("ICON") : nullptr;
  Transform* coin = open ? open->transform()->Find("COIN") : nullptr;
  if (!candidates.empty()) {
    if (icon) icon->gameObject()->SetActive(true);
    if (coin) coin->gameObject()->SetActive(false);
    const GoodsElement& won = candidates[size_t(Random::Range(0, int(candidates.size())))];
    if (Image* img = GoodsICON) img->sprite = won.ICON;
    {
      // Unlocked and collected are marked together here, during the draw, so the skin is already
      // owned before OK is pressed.
      Preferences::Batch batch;
      UserData::SetUnLocked(won.goodsId);
      UserData::SetCollect(won.goodsId);
    }
  } else {
    if (icon) icon->gameObject()->SetActive(false);
    if (coin) coin->gameObject()->SetActive(true);
    // The flight runs on the screen manager: OK may close this screen while
    // the coins are still in the air, and the coins are paid all the same.
    if (ui)
      ui->StartRoutine(IE_DoCoinAnimation(500));
    else
      StartRoutine(IE_DoCoinAnimation(500));
  }
  if (ui) {
    ui->isGetLuckBox = false;
    Show(ui->luckBoxICON, false);
  }
}

void GiftUI::OnClikOKBTN() {
  screens::Click();
  gameObject()->SetActive(false);
  Show(root, false);
  if (UIManager* ui = UIManager::Instance) ui->ShowLevelDone();
}

Routine GiftUI::IE_DoCoinAnimation(int coinCount) {
  // Owed from the start of the flight: a session ending mid-flight pays at the next start.
  PassRecord::Owe(coinCount);
  Transform* group = coinGroups;
  std::vector<Ref<Transform>> coins;
  // With no coin group the list stays empty: nothing flies, but both waits still run and the coins
  // are still paid.
  for (int i = 0; group && i < group->childCount(); ++i) {
    group->GetChild(i)->gameObject()->SetActive(true);
    coins.emplace_back(group->GetChild(i));
  }
  const vec3 start = coins.empty() || !coins[0] ? transform()->position() : coins[0]->position();
  // One row per coin, x then y; the zero axis is not tweened. If start.x is 300, the first coin
  // slides to 400 and the second to 200.
  const float offsets[4][2] = {{100, 0}, {-100, 0}, {0, 100}, {0, -100}};
  for (size_t i = 0; i < 4 && i < coins.size(); ++i) {
    Transform* c = coins[i];
    if (!c) continue;
    if (offsets[i][0] != 0)
      Tweens::MoveX(c, start.x + offsets[i][0], 0.5f);
    else
      Tweens::MoveY(c, start.y + offsets[i][1], 0.5f);
  }
  // From here on only the coins and the screen manager are touched, never
  // this screen, which may be closed by now.
  co_await Wait::Seconds(0.8);
  UIManager* ui = UIManager::Instance;
  const vec3 target = ui && ui->upCoinIcon ? ui->upCoinIcon->transform()->position() : start;
  for (size_t i = 0; i < 4 && i < coins.size(); ++i)
    if (Transform* c = coins[i]) Tweens::Move(c, target, Random::Range(0.3f, 0.58f));
  // As long as the slowest flight drawn above, so no coin is hidden before it lands.
  co_await Wait::Seconds(0.58);
  // Covers coins past the fourth too, which were shown but never moved. All of them end hidden at
  // the first coin's starting position.
  for (auto& ref : coins)
    if (Transform* c = ref) {
      c->gameObject()->SetActive(false);
      c->SetPosition(start);
    }
  PassRecord::Pay(coinCount);
  // Looked up again because the manager may have changed during the wait.
  ui = UIManager::Instance;
  if (ui && ui->upCoinText) ui->upCoinText->text = std::to_string(UserData::CoinNum());
}

}  // namespace pincut
