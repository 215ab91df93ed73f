#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/flow/LevelStruct.h"

namespace pincut {

class Button;
class Text;
class Image;
class Sprite;
class StoreUI;
class LuckBoxUI;
class GiftUI;
class Tootip;

enum class PassUIType : int32_t { Normal = 0, LuckBox = 1, KeyPropress = 2, WachVideo = 3, UnLockBall = 4 };
enum class GetCoinWay : int32_t { LevelDone = 0, Video = 1 };
const char* PassUITypeName(PassUIType type);

// The screen layer: HUD, settings panel and the level-complete screens.
class UIManager : public Component {
 public:
  static inline Ref<UIManager> Instance;

  Ref<SceneObject> Tutorial;
  Ref<Button> resetBtn;
  Ref<Button> optionBtn;
  Ref<Transform> levelInfoPoint;
  Ref<Transform> levelInfo_RewardPoint;
  Ref<Text> levelText;
  bool isOpenSeting = false;
  Ref<Transform> point_0;
  Ref<Transform> point_1;
  Ref<Transform> optionRoot;
  Ref<Button> audioBtn;
  Ref<Button> shakeBtn;
  bool isOpenAudio = true;
  bool isOpenShake = true;
  std::vector<std::shared_ptr<Sprite>> audio_Sp_ON_off;
  std::vector<std::shared_ptr<Sprite>> shake_Sp_ON_off;
  Ref<Button> nextLevelBtn;
  Ref<SceneObject> LevelDonePANEL;
  Ref<Image> upCoinIcon;
  Ref<Text> upCoinText;
  Ref<Transform> coinGroups;
  Ref<Transform> coinStartPos_PassLevel;
  Ref<Transform> coinStartPos_Store_Video;
  Ref<StoreUI> storeUI;
  Ref<SceneObject> CoinPanel;
  Ref<Button> resetBtn_Center;
  Ref<Text> NextCOINText;
  Ref<Button> vedioBtn;
  Ref<Button> noThanksBtn;
  Ref<Button> newBallToStoreBtn;
  Ref<Transform> PassLevelByLuckBoxUI;
  Ref<Transform> keyPanel;
  bool isGetKey = false;
  bool isGetLuckBox = false;
  Ref<Button> OpenByVedioBtn;
  Ref<Button> NothanksBtn;
  Ref<Image> luckBoxICON;
  Ref<Button> skipBtn_InGame;
  Ref<LuckBoxUI> luckBoxUI;
  Ref<GiftUI> giftUI;
  Ref<Tootip> tootip;
  bool isGetKeyToBox = false;
  // Controls of our layout: erasing the save asks first, on a panel of its
  // own; the video button on the centre restart skips the level.
  Ref<Button> deleteAllBtn;
  Ref<SceneObject> deleteAllPanel;
  Ref<Button> deleteAllOkBtn;
  Ref<Button> deleteAllCancelBtn;
  Ref<Button> failSkipBtn;
  // The language switch in the settings, and its label naming the language shown.
  Ref<Button> languageBtn;
  Ref<Text> languageText;

  // What the last level-complete screen chose (for reports); none before the first.
  bool hasPassUI = false;
  PassUIType lastPassUI = PassUIType::Normal;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  // HUD and settings
  void InitSetting();
  void OnClikOptionBtn();
  void OnClikOptionaudioBtnBtn();
  void OnClikOptionshakeBtnBtn();
  void ShowResetBtn();
  void HideResetBtn();
  void OnClikResetBtn();
  void OnClikResetBtn_Center();
  void UpdateLevelUI(LevelStruct structData);
  void OnPasslevelCallBackView(LevelStruct levelstruct);
  void ShowTutorial(int a, int b, int c);
  void ShowTutorial(LevelStruct data);
  void CloseTutorial();
  void UpdateUserViewByData();
  void SetSkipLevelBtnState(bool isShow);
  void GetLuckBox();
  void DeleteAll();
  void OnClikDeleteAllBtn();
  void OnClikDeleteAllOkBtn();
  void OnClikDeleteAllCancelBtn();
  // Shows the other language (Chinese or English) and keeps the choice.
  void OnClikLanguageBtn();
  void ShowLanguage();
  // After DeleteAll: the screens and the game as a new installation starts them.
  void StartOver();
  Routine chaping(float seconds);

  // Level-complete screens
  void ShowLevelDone();
  void ShowLuckBoxDone();
  Routine UpdateKeyPropress();
  void OnClikNothanksBtn();
  void OnClikVedioGetCoinBtn();
  void OnClikVedioGetCoinRefuseBtn();
  void OnClikStoreBtn();
  void OnOpenByVedioBtn();
  void OnNothanksBtn_With_LuckBoxUI();
  void OnClikNextLevelBtnBtn();
  void SkipLevel();
  void FailSkipLevel();
  // Whether a flight's coins were written down as owed before it started
  // (the level's own, with its pass) or are owed from its start.
  enum class CoinDebt { OwedByPass, OwedFromNow };
  void DoCoinAnimation(GetCoinWay getCoinWay, int coinCount, CoinDebt debt = CoinDebt::OwedFromNow);
  Routine IE_DoCoinAnimation(Ref<Transform> startPos, int coinCount, CoinDebt debt = CoinDebt::OwedFromNow);

 private:
  void HideUnusedControls();
  void FirstRun();
  void PaintSwitch(Button* button, const std::vector<std::shared_ptr<Sprite>>& sprites, bool on);
  // The centre restart button's pop-in is two tweens in a row; hiding it must
  // end whichever runs, or the second one brings the button back.
  void ScaleResetBtnToZero();
  TweenHandle resetBtnTween_;
};

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::PassUIType, {0, "Normal"}, {1, "LuckBox"}, {2, "KeyPropress"}, {3, "WachVideo"},
                  {4, "UnLockBall"});
PINCUT_ENUM_NAMES(pincut::GetCoinWay, {0, "LevelDone"}, {1, "Video"});
