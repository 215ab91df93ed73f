/*
 * Runs the goods store: it opens and closes the panel, turns five pages by swipe, and gives out a
 * random goods of the current page for coins or a watched video. One number serves as the
 * catalogue row, the cell's place under goodsParent and the ownership key in UserData, so the
 * three must stay in step. A coin purchase pays and writes a pending mark, then starts the lottery
 * routine, which unlocks the goods and clears the mark; Init settles a mark that an interrupted
 * lottery left behind. While isLotteryState is set, pages do not turn and no second lottery
 * starts.
 */
#include "game/store/StoreUI.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"  // defines the type lookups of our Ref fields
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/data/UserData.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Qt.h"
#include "game/platform/ADHelper.h"
#include "game/store/Goods.h"
#include "game/ui/Tootip.h"
#include "game/ui/UIManager.h"

namespace pincut {
namespace {
void Click() {
  if (AudioManager::Instance) AudioManager::Instance->PlayAudio(3);
}
// Accepts null, so callers can pass objects the scene does not have.
void Show(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
void SetPause(bool paused) {
  if (GameManager::Instance) GameManager::Instance->isPause = paused;
}
// Coins are paid at the press and the goods unlocked at the lottery's end,
// about 2 s later: the page paid for is marked in between (page + 1), so that a
// game killed in those seconds hands the goods over at its next start.
std::string PendingUnlockKey() { return Qt::ToPrefs("PendingCoinUnlock"); }
}  // namespace

void StoreUI::Fields(FieldVisitor& v) {
  Field(v, "goodsData", goodsData);
  Field(v, "storeBtn", storeBtn);
  Field(v, "closeBtn", closeBtn);
  Field(v, "storeUI", storeUI);
  Field(v, "pagePoinrPanel", pagePoinrPanel);
  Field(v, "scrollRect", scrollRect);
  Field(v, "goodsParent", goodsParent);
  Field(v, "coinUnlockBtn", coinUnlockBtn);
  Field(v, "videoUnlockBtn", videoUnlockBtn);
  Field(v, "coinUnlockNeedCoinText", coinUnlockNeedCoinText);
  Field(v, "bar", bar);
  Field(v, "targetPageValues", targetPageValues);
  Field(v, "InBox", InBox);
  Field(v, "Gift", Gift);
  Field(v, "CoinMode", CoinMode);
  Field(v, "dis", dis);
}

int StoreUI::catalogueLength() const { return goodsData ? int(goodsData->goodsElements.size()) : 0; }

void StoreUI::Awake() {
  if (Button* b = closeBtn) b->onClick.AddListener([this] { OnClikCloseBtn(); });
  if (ScrollRect* s = scrollRect) s->onValueChanged.AddListener([this](vec2 value) { OnScrollValueChanged(value); });
  if (Button* b = coinUnlockBtn) b->onClick.AddListener([this] { OnClikCoinUnlockBtn(); });
  if (Button* b = videoUnlockBtn) b->onClick.AddListener([this] { OnClikVideoUnlockBtn(); });
  // The HUD's store button is ours to bind.
  if (Button* b = storeBtn) b->onClick.AddListener([this] { OnClikStoreBtn(); });
  Init();
}

int StoreUI::UnLockedGoodsCount() const {
  int n = 0;
  for (int i = 0; i < catalogueLength(); ++i)
    if (UserData::isUnLockedGoods(i)) ++n;
  return n;
}

// The order matters: default goods are granted first so that a pending purchase cannot draw one of
// them, and the price and the count label come last because both depend on what is owned.
void StoreUI::Init() {
  if (goodsData) goodsData->SetDefaultLocked();
  FinishPaidUnlock();
  if (Transform* parent = goodsParent) {
    // Every cell is hidden before one per catalogue row is shown, so surplus cells stay hidden: 40
    // rows over 42 cells leave the last two off.
    for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
    for (int i = 0; i < catalogueLength() && i < parent->childCount(); ++i)
      parent->GetChild(i)->gameObject()->SetActive(true);
  }
  if (Transform* dots = pagePoinrPanel) {
    for (int k = 0; k < 4 && k < dots->childCount(); ++k)
      if (Transform* dot = dots->GetChild(k)->GetChild(0)) dot->gameObject()->SetActive(k == 0);
  }
  if (Text* t = coinUnlockNeedCoinText) t->text = std::to_string(MathfUnlockNeedCoinNum());
  LabelStoreBtn();
}

void StoreUI::LabelStoreBtn() {
  if (Button* b = storeBtn)
    if (Transform* label = b->transform()->Find("Text"))
      if (Text* t = label->gameObject()->GetComponent<Text>())
        t->text = std::to_string(UnLockedGoodsCount()) + "/" + std::to_string(catalogueLength());
}

// Stopping the routines also stops the code that would have re-enabled the buttons and cleared the
// lottery flag, so both are done by hand here. Init then hands over the goods of a coin lottery
// that was cut short.
void StoreUI::StartOver() {
  StopAllRoutines();
  isLotteryState = false;
  isPassUIEnter = false;
  for (const Ref<Button>& b : {coinUnlockBtn, videoUnlockBtn})
    if (Button* button = b) button->interactable = true;
  Init();
  SkipToPage(0);
  SetState(StoreState::CloseOnlyStore);
}

// Only CloseAll touches the pause flag; the handlers that open and close the store set it
// themselves. The button's label is refreshed whenever the button is shown, since goods may have
// been won meanwhile.
void StoreUI::SetState(StoreState storeState) {
  UIManager* ui = UIManager::Instance;
  SceneObject* coinPanel = ui ? ui->CoinPanel.get() : nullptr;
  SceneObject* coinGroups = ui && ui->coinGroups ? ui->coinGroups->gameObject() : nullptr;
  SceneObject* panel = storeUI ? storeUI->gameObject() : nullptr;
  SceneObject* button = storeBtn ? storeBtn->gameObject() : nullptr;
  auto label = [this] { LabelStoreBtn(); };
  switch (storeState) {
    case StoreState::ShowStoreBtn:
      Show(panel, false);
      Show(button, true);
      label();
      Show(coinPanel, false);
      Show(coinGroups, false);
      break;
    case StoreState::ShowStore:
      Show(panel, true);
      Show(button, false);
      Show(coinPanel, true);
      Show(coinGroups, false);
      break;
    case StoreState::CloseAll:
      Show(panel, false);
      Show(button, false);
      Show(coinPanel, false);
      Show(coinGroups, false);
      SetPause(false);
      break;
    case StoreState::CloseOnlyStore:
      Show(panel, false);
      Show(button, true);
      label();
      Show(coinPanel, false);
      Show(coinGroups, false);
      break;
  }
}

void StoreUI::OnClikStoreBtn() {
  ADHelper::ShowInter();
  Click();
  SetPause(true);
  SetState(StoreState::ShowStore);
  UpdateStoreUIByData();
}

void StoreUI::OnClikCloseBtn() {
  Click();
  SetPause(false);
  SetState(StoreState::CloseOnlyStore);
  // Choices made in the store reach the running level here, on closing, not at each press on a
  // cell.
  UpdateSKIN();
  if (isPassUIEnter) {
    // Cleared before moving on, so one visit from the pass screen advances the game by one level
    // at most.
    isPassUIEnter = false;
    if (UIManager::Instance) UIManager::Instance->OnClikNextLevelBtnBtn();
  }
}

// Call this after a change in ownership or selection: the price and each cell are redrawn from
// UserData.
void StoreUI::UpdateStoreUIByData() {
  if (Text* t = coinUnlockNeedCoinText) t->text = std::to_string(MathfUnlockNeedCoinNum());
  Transform* parent = goodsParent;
  if (!parent) return;
  for (int i = 0; i < catalogueLength() && i < parent->childCount(); ++i)
    if (Goods* g = parent->GetChild(i)->gameObject()->GetComponent<Goods>()) g->SetStyle();
}

void StoreUI::UpdateSKIN() {
  GameManager* gm = GameManager::Instance;
  Level* level = gm && gm->levelManager ? gm->levelManager->nowLevel.get() : nullptr;
  if (!level) return;
  level->UpdateBallSkin(UserData::CollectBall_Id());
  level->UpdateTargetSkin(UserData::CollectBowling_Id());
}

void StoreUI::Update() {
  // The component sits above its panel (it must wake at start to wire the HUD's
  // store button), so a closed panel is what stops the paging: a swipe on the
  // play field must not turn the store's pages.
  // Every press is recorded, so that a release is measured against its own
  // press: the press that opens the store (on its button, the panel still
  // hidden) must not turn a page against an old press on the close button.
  if (!gameObject()->activeInHierarchy()) return;
  const bool panelShown = storeUI && storeUI->gameObject()->activeInHierarchy();
  if (Input::GetMouseButtonDown(0)) {
    start = Input::mousePosition();
    isPressOnPanel = panelShown;
  }
  if (!panelShown || isLotteryState) return;
  if (Input::GetMouseButtonUp(0) && isPressOnPanel) {
    end = Input::mousePosition();
    // A drag to the right goes back a page and one to the left goes forward, held within 0 to 4.
    // With dis at 200, a drag from x 600 to 300 turns page 1 into page 2. A shorter drag keeps the
    // page, and the call below then scrolls back to its resting place.
    if (std::abs(start.x - end.x) >= dis) {
      if (end.x > start.x)
        nowPageId = std::max(0, nowPageId - 1);
      else
        nowPageId = std::min(4, nowPageId + 1);
    }
    SkipToPage(nowPageId);
  }
}

void StoreUI::SkipToPage(int index) {
  if (Transform* dots = pagePoinrPanel)
    for (int k = 0; k < 5 && k < dots->childCount(); ++k)
      if (Transform* dot = dots->GetChild(k)->GetChild(0)) dot->gameObject()->SetActive(k == index);
  if (index < 0 || index > 4) return;
  if (Scrollbar* b = bar; b && index < int(targetPageValues.size())) {
    // The tween runs for half a second, so its callbacks go through a Ref that they test, in case
    // the scrollbar goes away before the end.
    Ref<Scrollbar> barRef(b);
    Tweens::To<float>(
        b, [barRef] { return barRef ? barRef->value() : 0.0f; },
        [barRef](float v) {
          if (barRef) barRef->SetValue(v);
        },
        targetPageValues[index], 0.5f);
  }
  nowPageId = index;
  // Pages 0 to 2 show CoinMode, page 3 shows Gift and page 4 shows InBox.
  Show(CoinMode, index <= 2);
  Show(Gift, index == 3);
  Show(InBox, index == 4);
}

void StoreUI::OnScrollValueChanged(vec2) {}

// Pages 0 to 3 hold nine ids each and page 4 holds six, so page 1 gives 9 to 17 and page 4 gives
// 36 to 41. An unknown page gives an empty list. A change here must agree with the layout of the
// cells.
std::vector<int> StoreUI::NowInPageIdArrays(int pageId) {
  int first, count;
  switch (pageId) {
    case 0:
      first = 0, count = 9;
      break;
    case 1:
      first = 9, count = 9;
      break;
    case 2:
      first = 18, count = 9;
      break;
    case 3:
      first = 27, count = 9;
      break;
    case 4:
      first = 36, count = 6;
      break;
    default:
      return {};
  }
  std::vector<int> ids(count);
  for (int i = 0; i < count; ++i) ids[i] = first + i;
  return ids;
}

// Covers ids 0 to 17, the first two pages, so goods won on later pages do not raise the price.
// Goods owned by default count too.
int StoreUI::GetUnLockCountmWithBall() const {
  int n = 0;
  for (int id = 0; id <= 17; ++id)
    if (UserData::isUnLockedGoods(id)) ++n;
  return n;
}

// With three of those goods owned the price is 100 * 3 + 400 = 700.
int StoreUI::MathfUnlockNeedCoinNum() const { return 100 * GetUnLockCountmWithBall() + 400; }

void StoreUI::OnClikCoinUnlockBtn() {
  Click();
  const int price = MathfUnlockNeedCoinNum();
  // Exactly enough is accepted: 700 coins at a price of 700 leave a balance of 0.
  if (UserData::CoinNum() - price < 0) {
    UIManager* ui = UIManager::Instance;
    if (ui && ui->tootip)
      ui->tootip->ShowTootip("金币不足");
    else
      Log::Error("the scene has no toast; its \"金币不足\" is skipped");
    return;
  }
  StartRoutine(ButtonDark(coinUnlockBtn));
  StartRoutine(ButtonDark(videoUnlockBtn));
  {
    // The payment and the mark belong together, since coins spent without a mark could not be made
    // good later. The mark is the page plus one because 0 means nothing is pending; page 2 is
    // stored as 3. The block closes the batch before the lottery starts.
    Preferences::Batch batch;
    UserData::Pay(price);
    Preferences::SetInt(PendingUnlockKey(), nowPageId + 1);
  }
  UnLockGoods();
}

// Turns the stored mark back into a page, so 3 means page 2 with ids 18 to 26, and unlocks one
// random id among those still locked. If none is locked, only the mark is cleared.
void StoreUI::FinishPaidUnlock() {
  const int page = Preferences::GetChecked(PendingUnlockKey(), {0, 5}) - 1;
  if (page < 0) return;
  std::vector<int> locked;
  for (int id : NowInPageIdArrays(page))
    if (id < catalogueLength() && !UserData::isUnLockedGoods(id)) locked.push_back(id);
  // Groups the unlock with clearing the mark: if the mark outlived the unlock, the next start
  // would hand out a second goods.
  Preferences::Batch batch;
  if (!locked.empty()) UserData::SetUnLocked(locked[size_t(Random::Range(0, int(locked.size())))]);
  Preferences::SetInt(PendingUnlockKey(), 0);
}

void StoreUI::OnClikVideoUnlockBtn() {
  // This path takes no coins, so it writes no pending mark. The work waits in the callback because
  // the video must finish first.
  ADHelper::ShowVideo([this] {
    Click();
    if (isLotteryState) return;
    StartRoutine(ButtonDark(coinUnlockBtn));
    StartRoutine(ButtonDark(videoUnlockBtn));
    UnLockGoods();
  });
}

void StoreUI::UnLockGoods() {
  if (!isLotteryState) StartRoutine(RewardAnimation());
}

// The button is taken by value because the routine outlives the call that started it, and it is
// tested again after the wait in case it was destroyed.
Routine StoreUI::ButtonDark(Ref<Button> btn) {
  if (btn) btn->interactable = false;
  co_await Wait::Seconds(2);
  if (btn) btn->interactable = true;
  isLotteryState = false;
}

Routine StoreUI::RewardAnimation() {
  isLotteryState = true;
  // The page is read once, at the start, so the draw stays on the page it began with.
  const std::vector<int> ids = NowInPageIdArrays(nowPageId);
  auto cellOf = [this](int id) -> Goods* {
    Transform* parent = goodsParent;
    Transform* cell = parent ? parent->GetChild(id) : nullptr;
    return cell ? cell->gameObject()->GetComponent<Goods>() : nullptr;
  };
  std::vector<Ref<Goods>> candidates;
  // Only locked goods that have a cell with a Goods component can be drawn.
  for (int id : ids)
    if (!UserData::isUnLockedGoods(id))
      if (Goods* g = cellOf(id)) candidates.emplace_back(g);

  if (!candidates.empty()) {
    // With two or more candidates the highlight jumps 20 times at 0.1 s each, about 2 s in all,
    // and the last stop wins. A single candidate needs no draw and takes one step.
    const int steps = candidates.size() >= 2 ? 20 : 1;
    for (int step = 0; step < steps; ++step) {
      Ref<Goods> pick = candidates[Random::Range(0, int(candidates.size()))];
      if (pick) pick->SetHighlighting(true);
      if (AudioManager::Instance) AudioManager::Instance->PlayAudio(1);
      co_await Wait::Seconds(0.1);
      // If the cell vanishes on the last step nothing is unlocked, and a coin purchase keeps its
      // mark for FinishPaidUnlock to settle.
      if (!pick) continue;
      if (step < steps - 1) {
        pick->SetHighlighting(false);
      } else {
        {
          Preferences::Batch batch;
          UserData::SetUnLocked(pick->goodsId);
          Preferences::SetInt(PendingUnlockKey(), 0);
        }
        // Comes after the unlock because it ignores locked goods. It selects the prize and redraws
        // the cells, which is why the last highlight is not switched off here.
        pick->OncilkGoods();
        // Closed while the lottery ran: the close dressed the level and
        // labelled the button before this skin was won.
        if (!(storeUI && storeUI->gameObject()->activeInHierarchy())) {
          UpdateSKIN();
          LabelStoreBtn();
        }
      }
    }
  } else if (!ids.empty()) {
    for (int step = 0; step < 20; ++step) {
      Ref<Goods> pick = cellOf(ids[Random::Range(0, int(ids.size()))]);
      if (pick) pick->SetHighlighting(true);
      if (AudioManager::Instance) AudioManager::Instance->PlayAudio(1);
      co_await Wait::Seconds(0.1);
      if (!pick) continue;
      if (step < 19) {
        pick->SetHighlighting(false);
      } else {
        Preferences::Batch batch;
        UserData::SetUnLocked(pick->goodsId);
        Preferences::SetInt(PendingUnlockKey(), 0);
      }
    }
  }
  co_await Wait::Seconds(2);
  isLotteryState = false;
}

// Returns copies in catalogue order, and an empty list when there is no catalogue.
std::vector<GoodsElement> StoreUI::Rows(const std::function<bool(const GoodsElement&)>& keep) const {
  std::vector<GoodsElement> out;
  if (goodsData)
    for (const auto& g : goodsData->goodsElements)
      if (keep(g)) out.push_back(g);
  return out;
}

// These queries ask for ownership by the row's goodsId, while Init and the lottery use positions;
// the answers agree only if each goodsId equals its row's position.
std::vector<GoodsElement> StoreUI::GetLockedGoodsElement() const {
  return Rows([](const GoodsElement& g) { return !UserData::isUnLockedGoods(g.goodsId); });
}

std::vector<GoodsElement> StoreUI::GetLockedGoodsElementByBowling() const {
  return Rows(
      [](const GoodsElement& g) { return g.goodsType == GoodsType::Bowling && !UserData::isUnLockedGoods(g.goodsId); });
}

// Both ends of the range are included, so {27, 35} covers nine ids.
std::vector<GoodsElement> StoreUI::GetLockedGoodsElementByBowlingWhitRange(std::array<int, 2> range) const {
  return Rows([range](const GoodsElement& g) {
    return g.goodsType == GoodsType::Bowling && !UserData::isUnLockedGoods(g.goodsId) && g.goodsId >= range[0] &&
           g.goodsId <= range[1];
  });
}

std::vector<GoodsElement> StoreUI::GetLockedGoodsElementByBowlingWhitOutRange(std::array<int, 2> range) const {
  return Rows([range](const GoodsElement& g) {
    return g.goodsType == GoodsType::Bowling && g.goodsId >= range[0] && g.goodsId <= range[1];
  });
}

}  // namespace pincut
