/*
 * Runs the HUD, the settings panel and the erase-save dialog. Awake publishes Instance, binds the
 * buttons to their handlers, installs the translator and writes first-run settings; Start then
 * paints the coins and switches from UserData. The handlers pass level work to the LevelManager
 * and ads to ADHelper. The flags isOpenAudio and isOpenShake mirror the saved settings and must
 * change together with them. Erasing a save runs DeleteAll first and StartOver second, because
 * StartOver rebuilds the screens from the emptied store.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"  // defines the type lookups of our Ref fields
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/data/UserData.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/platform/ADHelper.h"
#include "game/store/StoreUI.h"
#include "game/ui/GiftUI.h"
#include "game/ui/LuckBoxUI.h"
#include "game/ui/ScreenHelpers.h"
#include "game/ui/Language.h"
#include "game/ui/Tootip.h"
#include "game/ui/Translations.h"

namespace pincut {
namespace {

using screens::Click;
using screens::Loader;
using screens::Show;

// An unset reference is skipped, so a layout may leave a button out. Listeners add up: wiring the
// same button twice would run its handler twice per press.
void Wire(const Ref<Button>& button, std::function<void()> f) {
  if (Button* b = button) b->onClick.AddListener(std::move(f));
}

}  // namespace

const char* PassUITypeName(PassUIType type) {
  switch (type) {
    case PassUIType::Normal:
      return "Normal";
    case PassUIType::LuckBox:
      return "LuckBox";
    case PassUIType::KeyPropress:
      return "KeyPropress";
    case PassUIType::WachVideo:
      return "WachVideo";
    case PassUIType::UnLockBall:
      return "UnLockBall";
  }
  // Reached only by a number cast to the enum that names none of its values.
  return "";
}

// Lists the scene references and the two sprite lists. Running state such as isOpenSeting,
// isGetKey and hasPassUI is left out, so it begins from the defaults in the header.
void UIManager::Fields(FieldVisitor& v) {
  Field(v, "Tutorial", Tutorial);
  Field(v, "resetBtn", resetBtn);
  Field(v, "optionBtn", optionBtn);
  Field(v, "levelInfoPoint", levelInfoPoint);
  Field(v, "levelInfo_RewardPoint", levelInfo_RewardPoint);
  Field(v, "levelText", levelText);
  Field(v, "point_0", point_0);
  Field(v, "point_1", point_1);
  Field(v, "optionRoot", optionRoot);
  Field(v, "audioBtn", audioBtn);
  Field(v, "shakeBtn", shakeBtn);
  Field(v, "audio_Sp_ON_off", audio_Sp_ON_off);
  Field(v, "shake_Sp_ON_off", shake_Sp_ON_off);
  Field(v, "nextLevelBtn", nextLevelBtn);
  Field(v, "LevelDonePANEL", LevelDonePANEL);
  Field(v, "upCoinIcon", upCoinIcon);
  Field(v, "upCoinText", upCoinText);
  Field(v, "coinGroups", coinGroups);
  Field(v, "coinStartPos_PassLevel", coinStartPos_PassLevel);
  Field(v, "coinStartPos_Store_Video", coinStartPos_Store_Video);
  Field(v, "storeUI", storeUI);
  Field(v, "CoinPanel", CoinPanel);
  Field(v, "resetBtn_Center", resetBtn_Center);
  Field(v, "NextCOINText", NextCOINText);
  Field(v, "vedioBtn", vedioBtn);
  Field(v, "noThanksBtn", noThanksBtn);
  Field(v, "newBallToStoreBtn", newBallToStoreBtn);
  Field(v, "PassLevelByLuckBoxUI", PassLevelByLuckBoxUI);
  Field(v, "keyPanel", keyPanel);
  Field(v, "OpenByVedioBtn", OpenByVedioBtn);
  Field(v, "NothanksBtn", NothanksBtn);
  Field(v, "luckBoxICON", luckBoxICON);
  Field(v, "skipBtn_InGame", skipBtn_InGame);
  Field(v, "luckBoxUI", luckBoxUI);
  Field(v, "giftUI", giftUI);
  Field(v, "tootip", tootip);
  Field(v, "deleteAllBtn", deleteAllBtn);
  Field(v, "deleteAllPanel", deleteAllPanel);
  Field(v, "deleteAllOkBtn", deleteAllOkBtn);
  Field(v, "deleteAllCancelBtn", deleteAllCancelBtn);
  Field(v, "failSkipBtn", failSkipBtn);
  Field(v, "languageBtn", languageBtn);
  Field(v, "languageText", languageText);
}

void UIManager::Awake() {
  Log::SetGameEnabled(false);
  Instance = this;
  // The listeners hold a plain this, so these buttons must not be pressed once this component is
  // gone.
  Wire(resetBtn, [this] { OnClikResetBtn(); });
  Wire(resetBtn_Center, [this] { OnClikResetBtn_Center(); });
  Wire(optionBtn, [this] { OnClikOptionBtn(); });
  Wire(audioBtn, [this] { OnClikOptionaudioBtnBtn(); });
  Wire(shakeBtn, [this] { OnClikOptionshakeBtnBtn(); });
  Wire(nextLevelBtn, [this] { OnClikNextLevelBtnBtn(); });
  Wire(OpenByVedioBtn, [this] { OnOpenByVedioBtn(); });
  // NothanksBtn and noThanksBtn differ only in case: this one belongs to the lucky box offer, the
  // other refuses the video's coins.
  Wire(NothanksBtn, [this] { OnNothanksBtn_With_LuckBoxUI(); });
  Wire(skipBtn_InGame, [this] { SkipLevel(); });
  Wire(newBallToStoreBtn, [this] { OnClikStoreBtn(); });
  Wire(vedioBtn, [this] { OnClikVedioGetCoinBtn(); });
  Wire(noThanksBtn, [this] { OnClikVedioGetCoinRefuseBtn(); });
  // Our layout's own controls. The video button on the centre restart skips
  // the level: FailSkipLevel's reward would only bring back the restart
  // button already on screen, a video watched for nothing, so it stays unbound.
  Wire(deleteAllBtn, [this] { OnClikDeleteAllBtn(); });
  Wire(deleteAllOkBtn, [this] { OnClikDeleteAllOkBtn(); });
  Wire(deleteAllCancelBtn, [this] { OnClikDeleteAllCancelBtn(); });
  Wire(failSkipBtn, [this] { SkipLevel(); });
  Wire(languageBtn, [this] { OnClikLanguageBtn(); });
  // Installed before ShowLanguage, so that the first label set here already has the translator in
  // place.
  Translations::Install();
  ShowLanguage();
  // A video button with no host behind it must not look dead.
  ADHelper::onNoVideo = [] {
    // The callback is global and can outlive this component, so it looks Instance up at each call
    // and captures nothing. The message is given in Chinese because that is the translation
    // table's key.
    if (UIManager* ui = Instance)
      if (Tootip* t = ui->tootip) t->ShowTootip("暂无视频");
  };

  FirstRun();
  StartRoutine(chaping(2.0f));
}

void UIManager::FirstRun() {
  // A missing marker reads as 0. DeleteAll removes it along with the rest, so StartOver's call
  // writes the defaults again.
  if (Preferences::GetInt("FirstGame", 0) != 0) return;
  // One commit, the marker last: a first run cut short must not leave the
  // marker without the settings it stands for.
  Preferences::Batch batch;
  UserData::IsEnableAudio(true);
  UserData::IsEnableShake(true);
  Preferences::SetInt("FirstGame", 1);
}

// Awake passes 2, so the banner is asked for two seconds after start-up.
Routine UIManager::chaping(float seconds) {
  co_await Wait::Seconds(seconds);
  ADHelper::ShowBanner();
}

void UIManager::Start() {
  if (Text* t = upCoinText) t->text = std::to_string(UserData::CoinNum());
  InitSetting();
}

void UIManager::PaintSwitch(Button* button, const std::vector<std::shared_ptr<Sprite>>& sprites, bool on) {
  if (!button) return;
  Image* image = button->GetComponent<Image>();
  if (!image) return;
  // The sprite lists hold the "on" picture first and the "off" picture second. If the list is too
  // short the old picture stays, and only the tint shows the state: green for on, black for off.
  const size_t index = on ? 0 : 1;
  if (index < sprites.size()) image->sprite = sprites[index];
  image->color = on ? Color(0, 1, 0, 1) : Color(0, 0, 0, 1);
}

// Takes both settings from UserData and pushes each to its button, its flag and the object that
// acts on it. It must run after FirstRun, which writes the defaults on a new installation.
void UIManager::InitSetting() {
  const bool s = UserData::IsEnableShake();
  PaintSwitch(shakeBtn, shake_Sp_ON_off, s);
  isOpenShake = s;
  if (GameManager::Instance) GameManager::Instance->isShake = s;
  const bool a = UserData::IsEnableAudio();
  PaintSwitch(audioBtn, audio_Sp_ON_off, a);
  isOpenAudio = a;
  // The argument is the mute state, the opposite of the setting.
  if (AudioManager::Instance) AudioManager::Instance->isMute(!a);
}

void UIManager::OnClikOptionBtn() {
  ADHelper::ShowInter2();
  Click();
  Transform* button = optionBtn ? optionBtn->transform() : nullptr;
  Transform* root = optionRoot;
  // The flag flips at once, not when the tweens end, so a press while the panel is still moving
  // takes the other branch and sends it back.
  if (isOpenSeting) {
    isOpenSeting = false;
    if (button) Tweens::Rotate(button, vec3(0, 0, 0), 0.3f, RotateMode::Fast);
    if (root && point_0) Tweens::Move(root, point_0->position(), 0.2f, false);
    if (root) Tweens::Scale(root, vec3(0), 0.2f);
  } else {
    isOpenSeting = true;
    if (button) Tweens::Rotate(button, vec3(0, 0, 90), 0.3f, RotateMode::Fast);
    if (root && point_1) Tweens::Move(root, point_1->position(), 0.2f, false);
    if (root) Tweens::Scale(root, vec3(1), 0.2f);
  }
  // Repaints from the flags, not from the store, which is why the two switch handlers must keep
  // the flags current.
  PaintSwitch(shakeBtn, shake_Sp_ON_off, isOpenShake);
  PaintSwitch(audioBtn, audio_Sp_ON_off, isOpenAudio);
}

void UIManager::OnClikOptionaudioBtnBtn() {
  Click();  // under the old mute state: switching off clicks, switching on is silent
  const bool n = !isOpenAudio;
  // The button, the flag, the audio manager and the store all get the same new value, so that the
  // next InitSetting reads back what the player sees now.
  PaintSwitch(audioBtn, audio_Sp_ON_off, n);
  isOpenAudio = n;
  if (AudioManager::Instance) AudioManager::Instance->isMute(!n);
  UserData::IsEnableAudio(n);
}

void UIManager::OnClikOptionshakeBtnBtn() {
  Click();
  const bool n = !isOpenShake;
  PaintSwitch(shakeBtn, shake_Sp_ON_off, n);
  isOpenShake = n;
  if (GameManager::Instance) GameManager::Instance->isShake = n;
  UserData::IsEnableShake(n);
}

void UIManager::ShowResetBtn() {
  // A finished level offers no restart, so nothing pops up under the level-complete panel.
  if (LevelDonePANEL && LevelDonePANEL->activeSelf()) return;
  Button* b = resetBtn_Center;
  if (!b) return;
  // The completion callback runs later, so it holds references and checks them: the button or the
  // manager may be gone by then.
  Ref<Transform> t(b->transform());
  Ref<UIManager> self(this);
  resetBtnTween_.Kill();
  resetBtnTween_ = Tweens::Scale(b->transform(), vec3(0.1f), 0.1f).SetEase(Ease::OutBounce).OnComplete([self, t] {
    // The second tween's handle replaces the first one's, so a single Kill reaches whichever is
    // running. The two take 0.1 seconds each, 0.2 in all.
    if (self && t) self->resetBtnTween_ = Tweens::Scale(t, vec3(1), 0.1f);
  });
}

void UIManager::ScaleResetBtnToZero() {
  Button* b = resetBtn_Center;
  if (!b) return;
  resetBtnTween_.Kill();
  resetBtnTween_ = Tweens::Scale(b->transform(), vec3(0), 0.1f).SetEase(Ease::OutBounce);
}

void UIManager::HideResetBtn() {
  // Also stops the loader's NowPropress routine, which ScaleResetBtnToZero leaves alone.
  if (LevelManager* lm = Loader(); lm && lm->NowPropress) lm->StopRoutine(lm->NowPropress);
  ScaleResetBtnToZero();
}

void UIManager::OnClikResetBtn() {
  ADHelper::ShowInter2();
  Click();
  GameManager* gm = GameManager::Instance;
  // The ad call and the click come before this check, so a press while input is locked is heard
  // but does not restart the level.
  if (!gm || !gm->isMayInput) return;
  LevelManager* lm = Loader();
  if (!lm) return;
  if (lm->cor) lm->StopRoutine(lm->cor);
  lm->RestLevel();
  HideResetBtn();
  SetSkipLevelBtnState(false);
  lm->BreakFailLevel();
  if (Camera* cam = Camera::main()) {
    const vec3 p = cam->transform()->position();
    // Keeps the camera's x and puts height and depth back to fixed values.
    cam->transform()->SetPosition(vec3(p.x, 11.2f, -33.31f));
  }
}

void UIManager::OnClikResetBtn_Center() {
  const int r = Random::Range(0, 2);
  if (r == 1) ADHelper::ShowInter2();
  Log::Game("value:" + std::to_string(r));
  LevelManager* lm = Loader();
  if (lm && lm->cor) lm->StopRoutine(lm->cor);
  SetSkipLevelBtnState(false);
  Click();
  GameManager* gm = GameManager::Instance;
  if (gm && gm->isMayInput && lm) {
    lm->RestLevel();
    ScaleResetBtnToZero();
  }
}

void UIManager::UpdateLevelUI(LevelStruct structData) { OnPasslevelCallBackView(structData); }

void UIManager::OnPasslevelCallBackView(LevelStruct levelstruct) {
  GameManager* gm = GameManager::Instance;
  // The game's current record decides what is drawn. The argument stands in for it only when there
  // is no GameManager, and otherwise supplies just isNeedShowStore.
  const LevelStruct record = gm ? gm->nowLevelData : levelstruct;
  const LevelType type = record.NowLevelType();
  Transform* markers = levelInfoPoint;
  // All markers go dark first, so each case below only has to light its own.
  if (markers)
    for (int i = 0; i < markers->childCount(); ++i)
      if (Transform* lit = markers->GetChild(i)->GetChild(0)) lit->gameObject()->SetActive(false);
  Show(resetBtn, type != LevelType::Reward);
  Show(levelInfoPoint, type != LevelType::Reward);
  Show(levelInfo_RewardPoint, type == LevelType::Reward);
  const std::string title = "关卡" + std::to_string(UserData::LevelTxtNum());
  switch (type) {
    case LevelType::Small:
      if (levelstruct.isNeedShowStore) {
        // The argument is a copy, so the flag is cleared in the game's own record; otherwise the
        // next update would ask for the store button again.
        if (gm) gm->nowLevelData.isNeedShowStore = false;
        if (storeUI) storeUI->SetState(StoreState::ShowStoreBtn);
      }
      if (markers)
        for (int i = 0; i < markers->childCount(); ++i)
          if (Transform* lit = markers->GetChild(i)->GetChild(0))
            lit->gameObject()->SetActive(i <= record.SmallCount());
      if (Text* t = levelText) t->text = title;
      break;
    case LevelType::Boss:
      if (markers)
        for (int i = 0; i < markers->childCount(); ++i)
          if (Transform* lit = markers->GetChild(i)->GetChild(0)) lit->gameObject()->SetActive(true);
      if (Text* t = levelText) t->text = title;
      break;
    case LevelType::Reward: {
      if (Text* t = levelText) t->text = "奖励关卡";
      Transform* root = levelInfo_RewardPoint ? levelInfo_RewardPoint->Find("Root") : nullptr;
      const int count = record.RewardCount();
      // The lower the count, the more slots are lit: 2 lights none, 1 lights the first, 0 lights
      // both. Above 2 the slots keep the state they had.
      if (root && count <= 2) {
        const bool slot0 = count <= 1;
        const bool slot1 = count <= 0;
        if (Transform* s = root->GetChild(0))
          if (Transform* lit = s->GetChild(0)) lit->gameObject()->SetActive(slot0);
        if (Transform* s = root->GetChild(1))
          if (Transform* lit = s->GetChild(0)) lit->gameObject()->SetActive(slot1);
      }
      break;
    }
  }
}

// Only the level whose three ids are all 1 shows the tutorial; for other ids the call hides it.
void UIManager::ShowTutorial(int a, int b, int c) { Show(Tutorial, a == 1 && b == 1 && c == 1); }

void UIManager::ShowTutorial(LevelStruct data) { ShowTutorial(data.BossId(), data.SmallId(), data.RewardId()); }

void UIManager::CloseTutorial() { Show(Tutorial, false); }

void UIManager::UpdateUserViewByData() {
  if (Text* t = upCoinText) t->text = std::to_string(UserData::CoinNum());
}

void UIManager::SetSkipLevelBtnState(bool isShow) {
  // Asked for only when the button appears, so hiding it on a restart brings up no ad.
  if (isShow) ADHelper::ShowInter();
  Show(skipBtn_InGame, isShow);
}

void UIManager::GetLuckBox() {
  isGetLuckBox = true;
  Show(luckBoxICON, true);
}

void UIManager::DeleteAll() {
  Log::Game("DeleteAll");
  {
    // The inner braces end the batch before ShowLanguage runs, so the language is refreshed after
    // the erasure is complete. Objects in memory still hold the old progress until StartOver.
    Preferences::Batch batch;
    Preferences::DeleteAll();
  }
  // The choice went with the save: the system's language again.
  ShowLanguage();
}

void UIManager::OnClikLanguageBtn() {
  Click();
  // Switches on the language shown, not on a stored choice, so the first press changes what the
  // player sees even if the system picked the language.
  Languages::Choose(Languages::Shown() == Language::English ? Language::Chinese : Language::English);
  ShowLanguage();
}

void UIManager::ShowLanguage() {
  // Refreshed first, so that the label follows the current choice. Neither label is in the
  // translation table, so both pass through the translator unchanged.
  Languages::Refresh();
  // Each language by its own name, so that a player who reads only one finds it.
  if (Text* t = languageText) t->text = Languages::Shown() == Language::English ? "EN" : "中文";
}

// One tap must not wipe a save: the control only asks.
void UIManager::OnClikDeleteAllBtn() {
  Click();
  Show(deleteAllPanel, true);
}

void UIManager::OnClikDeleteAllCancelBtn() {
  Click();
  Show(deleteAllPanel, false);
}

void UIManager::OnClikDeleteAllOkBtn() {
  Click();
  // The panel closes before the save goes, and StartOver must come after DeleteAll: in the other
  // order it would reload the old progress.
  Show(deleteAllPanel, false);
  DeleteAll();
  StartOver();
}

// The running game still held the erased progress (the level's slot, the
// coins on screen, a pending pass): it starts over from the empty store, as
// the next launch would.
void UIManager::StartOver() {
  StopAllRoutines();  // coin flights would credit erased coins
  // Counts down, so that a child leaving the list does not shift those still to be visited.
  for (int i = transform()->childCount() - 1; i >= 0; --i)
    if (SceneObject* o = transform()->GetChild(i)->gameObject(); o->name == "COIN") Scene::Destroy(o);
  // InitSetting reads what FirstRun writes, so the order matters: sound and vibration come back
  // on, both in the store and on the buttons.
  FirstRun();
  InitSetting();
  if (isOpenSeting) {
    // The panel is snapped shut here. Going through OnClikOptionBtn would play the click, call for
    // an ad and leave tweens running.
    isOpenSeting = false;
    if (Button* b = optionBtn) b->transform()->SetLocalEulerAngles(vec3(0));
    if (Transform* root = optionRoot) {
      if (point_0) root->SetPosition(point_0->position());
      root->SetLocalScale(vec3(0));
    }
  }
  isGetKey = isGetLuckBox = isGetKeyToBox = false;
  // With this false, lastPassUI no longer counts, so its old value can stay.
  hasPassUI = false;
  for (const Ref<Transform>& t : {keyPanel, coinGroups, PassLevelByLuckBoxUI}) Show(t, false);
  Show(LevelDonePANEL, false);
  Show(CoinPanel, false);
  Show(luckBoxICON, false);
  Show(skipBtn_InGame, false);
  if (Button* b = resetBtn_Center) b->transform()->SetLocalScale(vec3(0));
  if (LuckBoxUI* box = luckBoxUI) box->gameObject()->SetActive(false);
  if (GiftUI* gift = giftUI) {
    gift->gameObject()->SetActive(false);
    // The gift's root has an active flag of its own, so hiding the outer object would not reset
    // it.
    Show(gift->root, false);
  }
  if (StoreUI* store = storeUI) store->StartOver();
  UpdateUserViewByData();
  // The game restarts last, so that whatever it sets on these screens is not undone by the resets
  // above.
  if (GameManager* gm = GameManager::Instance) gm->StartOver();
}

}  // namespace pincut
