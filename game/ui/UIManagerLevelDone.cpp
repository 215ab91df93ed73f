// The level-complete screens of the screen manager: the choice of screen, the
// coin flight, key progress, the video offers and the way on to the next level.
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SaturatingAdd.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTemplates.h"
#include "game/audio/AudioManager.h"
#include "game/cutting/Scissor.h"
#include "game/data/UserData.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PassRecord.h"
#include "game/platform/ADHelper.h"
#include "game/store/StoreUI.h"
#include "game/ui/GiftUI.h"
#include "game/ui/LuckBoxUI.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/UIManager.h"

namespace pincut {
namespace {

using screens::Click;
using screens::Loader;
using screens::Show;

// Ends a passed level: ShowLevelDone stops the level's routine, pauses the game and picks one
// screen type from the pass flags, the level's kind and the coin total. That type decides which
// shared buttons show and whether the level's coins fly at once, after the key progress, or once
// the lucky box offer is declined. Coin payments here go through DoCoinAnimation, whose routine
// pays when the flight ends. The Next button then either opens a lucky box won with keys or hides
// the screens, unpauses and moves on. The flags isGetLuckBox, isGetKey and isGetKeyToBox carry the
// state between these steps.
int LevelCoins() { return GameManager::Instance ? GameManager::Instance->PassLevelRewardCOIN : 0; }

// Falls back to Small without a game manager, which rules out the Reward and Boss screens.
LevelType PassedKind() {
  return GameManager::Instance ? GameManager::Instance->nowLevelData.NowLevelType() : LevelType::Small;
}

// Price of the next ball: the same rule as the store's coin unlock.
int NextBallPrice() {
  // Counts the unlocked goods among ids 0 to 17, so the price climbs by 100 with each one: with 3
  // unlocked it is 400 + 300 = 700.
  int owned = 0;
  for (int id = 0; id <= 17; ++id)
    if (UserData::isUnLockedGoods(id)) ++owned;
  return 400 + 100 * owned;
}

}  // namespace

void UIManager::ShowLevelDone() {
  if (LevelManager* lm = Loader(); lm && lm->cor) lm->StopRoutine(lm->cor);
  if (GameManager::Instance) GameManager::Instance->isPause = true;
  SetSkipLevelBtnState(false);
  HideResetBtn();
  if (Text* t = NextCOINText) t->text = std::to_string(LevelCoins());
  Show(LevelDonePANEL, true);
  Show(CoinPanel, true);

  // The order of the tests is the priority. A pass that earned both a lucky box and a key shows
  // the box and no key progress, and a Boss level offers a ball only when neither flag is set and
  // the coins already reach the price.
  PassUIType type;
  if (isGetLuckBox) {
    // Cleared as it is used, so the next pass does not show the box again. isGetKey stays set
    // until the keys are spent or Next leaves the screen.
    isGetLuckBox = false;
    type = PassUIType::LuckBox;
  } else if (PassedKind() == LevelType::Reward) {
    type = PassUIType::WachVideo;
  } else if (isGetKey) {
    type = PassUIType::KeyPropress;
  } else if (PassedKind() == LevelType::Boss && UserData::CoinNum() >= NextBallPrice()) {
    type = PassUIType::UnLockBall;
  } else {
    type = PassUIType::Normal;
  }
  hasPassUI = true;
  lastPassUI = type;
  Log::Game(std::string("PassUI-->") + PassUITypeName(type));
  ADHelper::ShowInter();

  switch (type) {
    case PassUIType::Normal:
      // The plain screen is the same as a declined offer, so it reuses that handler, click
      // included, and the handler starts the coin flight.
      OnClikNothanksBtn();
      break;
    case PassUIType::LuckBox:
      Show(coinGroups, false);
      HideUnusedControls();
      Show(keyPanel, false);
      Show(PassLevelByLuckBoxUI, true);
      break;
    case PassUIType::KeyPropress:
      // The third key opens the lucky box in place of the level's coins: no
      // coins are shown where none will be paid.
      Show(coinGroups, UserData::NowKeyNumber() < 3);
      HideUnusedControls();
      Show(keyPanel, true);
      Show(PassLevelByLuckBoxUI, false);
      // Next stays hidden until this routine shows it, so the player cannot leave while the keys
      // are still lighting up.
      StartRoutine(UpdateKeyPropress());
      break;
    case PassUIType::WachVideo:
      Show(coinGroups, true);
      Show(vedioBtn, true);
      Show(noThanksBtn, true);
      Show(nextLevelBtn, false);
      Show(keyPanel, false);
      Show(newBallToStoreBtn, false);
      Show(PassLevelByLuckBoxUI, false);
      // The level's own coins fly while the video offer is still open; the offer's reward comes on
      // top of them.
      DoCoinAnimation(GetCoinWay::LevelDone, LevelCoins(), CoinDebt::OwedByPass);
      break;
    case PassUIType::UnLockBall:
      Show(coinGroups, true);
      Show(vedioBtn, false);
      Show(noThanksBtn, false);
      Show(nextLevelBtn, true);
      Show(keyPanel, false);
      Show(newBallToStoreBtn, true);
      Show(PassLevelByLuckBoxUI, false);
      DoCoinAnimation(GetCoinWay::LevelDone, LevelCoins(), CoinDebt::OwedByPass);
      break;
  }
}

void UIManager::OnClikNothanksBtn() {
  Click();
  Show(coinGroups, true);
  Show(vedioBtn, false);
  Show(noThanksBtn, false);
  Show(nextLevelBtn, true);
  Show(keyPanel, false);
  Show(newBallToStoreBtn, false);
  Show(PassLevelByLuckBoxUI, false);
  DoCoinAnimation(GetCoinWay::LevelDone, LevelCoins(), CoinDebt::OwedByPass);
}

// Pays five times the level's coins in addition to the flight that started with the screen: for a
// level worth 50, 50 and then 250, 300 in all. This sum is new, so it is recorded as owed when its
// flight starts, unlike the level's coins.
void UIManager::OnClikVedioGetCoinBtn() {
  ADHelper::ShowVideo([this] {
    Click();
    Show(vedioBtn, false);
    Show(noThanksBtn, false);
    Show(nextLevelBtn, true);
    DoCoinAnimation(GetCoinWay::LevelDone, 5 * LevelCoins(), CoinDebt::OwedFromNow);
  });
}

// Starts no flight, because the level's coins were already sent off when the offer appeared.
void UIManager::OnClikVedioGetCoinRefuseBtn() {
  Show(vedioBtn, false);
  Show(noThanksBtn, false);
  Show(nextLevelBtn, true);
  Click();
}

void UIManager::OnClikStoreBtn() {
  Click();
  if (StoreUI* store = storeUI) {
    // Set before the store's handler is called, so that the handler already finds it set.
    store->isPassUIEnter = true;
    store->OnClikStoreBtn();
  }
}

// Lights one slot per key, half a second apart, then waits another second before settling the
// result. Two keys take 2 s and end in the normal coin flight; three take 2.5 s and are exchanged
// for a lucky box.
Routine UIManager::UpdateKeyPropress() {
  Transform* panel = keyPanel;
  if (panel) {
    // Puts the slots back to their empty look first, since the panel may still show an earlier
    // pass's keys.
    for (int i = 0; i < panel->childCount(); ++i) {
      Transform* slot = panel->GetChild(i);
      if (Transform* get = slot->Find("Get")) get->gameObject()->SetActive(false);
      if (Transform* notGet = slot->Find("NotGet")) notGet->gameObject()->SetActive(true);
    }
  }
  for (int i = 0; i < UserData::NowKeyNumber(); ++i) {
    if (i >= 3) continue;  // keys beyond the third take no time and light nothing
    Transform* slot = panel ? panel->GetChild(i) : nullptr;
    if (Transform* get = slot ? slot->Find("Get") : nullptr) {
      get->gameObject()->SetActive(true);
      // The shrink back runs half a second later, so it goes through a Ref that is tested before
      // use.
      Ref<Transform> pulse(get);
      Tweens::Scale(get, vec3(1.1f), 0.5f).OnComplete([pulse] {
        if (pulse) Tweens::Scale(pulse, vec3(1), 0.1f);
      });
    }
    co_await Wait::Seconds(0.5);
  }
  co_await Wait::Seconds(1.0);
  if (UserData::NowKeyNumber() >= 3) {
    PassRecord::SpendKeysForBox(LevelCoins());
    isGetKey = false;
    // Makes the next press of Next open the box instead of leaving the level.
    isGetKeyToBox = true;
    Show(coinGroups, false);
    Show(nextLevelBtn, true);
  } else {
    Show(coinGroups, true);
    Show(vedioBtn, false);
    Show(noThanksBtn, false);
    Show(nextLevelBtn, true);
    Show(newBallToStoreBtn, false);
    Show(PassLevelByLuckBoxUI, false);
    DoCoinAnimation(GetCoinWay::LevelDone, LevelCoins(), CoinDebt::OwedByPass);
  }
  if (LevelManager* lm = Loader()) lm->nowLevelGetKeyTemp = 0;
}

// Shows the lucky box offer directly, without choosing a type or starting a coin flight.
void UIManager::ShowLuckBoxDone() {
  HideResetBtn();
  if (Text* t = NextCOINText) t->text = std::to_string(LevelCoins());
  Show(LevelDonePANEL, true);
  Show(CoinPanel, true);
  Show(PassLevelByLuckBoxUI, true);
  Show(coinGroups, false);
  Show(keyPanel, false);
  HideUnusedControls();
}

// The screen's buttons share places (Next stands where the offer's no-thanks
// does, the new-ball button where its video button does): a button a type
// does not use, left over from an earlier screen, would take the presses
// meant for the one below it.
void UIManager::HideUnusedControls() {
  Show(nextLevelBtn, false);
  Show(vedioBtn, false);
  Show(noThanksBtn, false);
  Show(newBallToStoreBtn, false);
}

void UIManager::OnOpenByVedioBtn() {
  ADHelper::ShowVideo([this] {
    Click();
    Show(PassLevelByLuckBoxUI, false);
    if (GiftUI* gift = giftUI)
      gift->Init();
    else
      Log::Error("the scene has no gift screen; its opening is skipped");
  });
}

void UIManager::OnNothanksBtn_With_LuckBoxUI() {
  Click();
  Show(PassLevelByLuckBoxUI, false);
  // Hidden while the offer was open; the way on is Next.
  Show(nextLevelBtn, true);
  // Declining the box is where this screen pays the level's coins; ShowLevelDone started no flight
  // for it.
  DoCoinAnimation(GetCoinWay::LevelDone, LevelCoins(), CoinDebt::OwedByPass);
}

void UIManager::OnClikNextLevelBtnBtn() {
  Click();
  if (isGetKeyToBox) {
    if (LuckBoxUI* box = luckBoxUI)
      box->Init();
    else
      Log::Error("the scene has no lucky box screen; its opening is skipped");
    // Cleared even when there is no box screen, so another press of Next takes the branch below
    // and the player is not stuck.
    isGetKeyToBox = false;
  } else {
    Show(keyPanel, false);
    Show(coinGroups, false);
    Show(LevelDonePANEL, false);
    Show(CoinPanel, false);
    isGetKey = false;
    isGetLuckBox = false;
    Show(luckBoxICON, false);
    GameManager* gm = GameManager::Instance;
    if (gm) {
      gm->isPause = false;
      gm->PassBossLevel();
    }
    // Runs after PassBossLevel and reads nowLevel afresh, so it acts on whichever level is current
    // by then.
    if (LevelManager* lm = Loader(); lm && lm->nowLevel) lm->nowLevel->OnUpdateBG();
  }
  if (Scissor::Instance) Scissor::Instance->isActiveScissor = true;
}

void UIManager::SkipLevel() {
  ADHelper::ShowVideo([this] {
    Click();
    if (GameManager::Instance) GameManager::Instance->PassLevel();
    SetSkipLevelBtnState(false);
  });
}

void UIManager::FailSkipLevel() {
  ADHelper::ShowVideo([this] {
    Click();
    SetSkipLevelBtnState(false);
    ShowResetBtn();
  });
}

// Pass OwedFromNow for coins not yet recorded as owed, and OwedByPass for the level's own reward;
// marking that one OwedFromNow would record it twice.
void UIManager::DoCoinAnimation(GetCoinWay getCoinWay, int coinCount, CoinDebt debt) {
  Show(CoinPanel, true);
  Show(coinGroups, true);
  Ref<Transform> start = getCoinWay == GetCoinWay::LevelDone ? coinStartPos_PassLevel : coinStartPos_Store_Video;
  StartRoutine(IE_DoCoinAnimation(start, coinCount, debt));
}

Routine UIManager::IE_DoCoinAnimation(Ref<Transform> startPos, int coinCount, CoinDebt debt) {
  // What a flight pays is owed from its start (the level's coins since the
  // pass), so that a session ending mid-flight pays it at the next start.
  if (debt == CoinDebt::OwedFromNow) PassRecord::Owe(coinCount);
  if (Text* t = NextCOINText) t->text = std::to_string(coinCount);
  const vec3 from = startPos ? startPos->position() : transform()->position();
  auto tpl = Resources::Load(templates::kCoin);
  std::vector<Ref<SceneObject>> coins;
  for (int i = 0; i < 4; ++i) {
    SceneObject* coin = Resources::Instantiate(tpl, transform());
    if (coin) coin->transform()->SetPosition(from);
    // A coin that failed to instantiate still takes its place, which keeps the indices in step
    // with the offsets below.
    coins.emplace_back(coin);
  }
  // Burst out along the four directions, then gather into the counter's icon.
  const float offsets[4][2] = {{100, 0}, {-100, 0}, {0, 100}, {0, -100}};
  for (int i = 0; i < 4; ++i) {
    SceneObject* coin = coins[i];
    if (!coin) continue;
    // Each offset has one nonzero axis, so one tween is enough: {-100, 0} moves x to from.x - 100
    // and leaves y alone.
    if (offsets[i][0] != 0)
      Tweens::MoveX(coin->transform(), from.x + offsets[i][0], 0.5f, false);
    else
      Tweens::MoveY(coin->transform(), from.y + offsets[i][1], 0.5f, false);
  }
  // Longer than the 0.5 s burst, so the coins hang for 0.3 s before they gather.
  co_await Wait::Seconds(0.8);
  const vec3 target = upCoinIcon ? upCoinIcon->transform()->position() : from;
  // Random durations make the coins land one after another. The upper bound matches the 0.58 s
  // wait below; raising it alone would destroy coins in mid-air.
  for (int i = 0; i < 4; ++i)
    if (SceneObject* coin = coins[i]) Tweens::Move(coin->transform(), target, Random::Range(0.3f, 0.58f));
  if (AudioManager::Instance) AudioManager::Instance->PlayGetCoin();
  co_await Wait::Seconds(0.58);
  for (auto& coin : coins)
    if (SceneObject* c = coin) Scene::Destroy(c);
  PassRecord::Pay(coinCount);
  // Read after the payment, so the counter shows the new total.
  if (Text* t = upCoinText) t->text = std::to_string(UserData::CoinNum());
}

}  // namespace pincut
