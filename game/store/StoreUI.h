#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/store/GoodsData.h"

namespace pincut {

class Button;
class Text;
class ScrollRect;
class Scrollbar;

enum class StoreState : int32_t { ShowStoreBtn = 0, ShowStore = 1, CloseAll = 2, CloseOnlyStore = 3 };

// The skin store screen and the HUD's store button.
class StoreUI : public Component {
 public:
  std::shared_ptr<GoodsData> goodsData;
  Ref<Button> storeBtn;
  Ref<Button> closeBtn;
  Ref<Transform> storeUI;
  Ref<Transform> pagePoinrPanel;
  Ref<ScrollRect> scrollRect;
  Ref<Transform> goodsParent;
  Ref<Button> coinUnlockBtn;
  Ref<Button> videoUnlockBtn;
  Ref<Text> coinUnlockNeedCoinText;
  bool isPassUIEnter = false;
  bool isLotteryState = false;
  int32_t nowPageId = 0;
  Ref<Scrollbar> bar;
  std::vector<float> targetPageValues;
  Ref<SceneObject> InBox;
  Ref<SceneObject> Gift;
  Ref<SceneObject> CoinMode;
  float dis = 50;
  vec3 start{0};
  vec3 end{0};
  // The last press went down while the panel was shown.
  bool isPressOnPanel = false;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  int UnLockedGoodsCount() const;
  void Init();
  // Unlocks what a coin payment bought when the game stopped before the
  // lottery ended (nothing when no payment waits).
  void FinishPaidUnlock();
  // After the save was erased: closed, on page 0, no lottery, the defaults owned.
  void StartOver();
  void SetState(StoreState storeState);
  void OnClikStoreBtn();
  void OnClikCloseBtn();
  void UpdateStoreUIByData();
  void UpdateSKIN();
  void SkipToPage(int index);
  void OnScrollValueChanged(vec2 value);
  static std::vector<int> NowInPageIdArrays(int pageId);  // empty for an unknown page
  int MathfUnlockNeedCoinNum() const;
  int GetUnLockCountmWithBall() const;
  void OnClikCoinUnlockBtn();
  void OnClikVideoUnlockBtn();
  void UnLockGoods();
  Routine ButtonDark(Ref<Button> btn);
  Routine RewardAnimation();

  std::vector<GoodsElement> GetLockedGoodsElement() const;
  std::vector<GoodsElement> GetLockedGoodsElementByBowling() const;
  std::vector<GoodsElement> GetLockedGoodsElementByBowlingWhitRange(std::array<int, 2> range) const;
  std::vector<GoodsElement> GetLockedGoodsElementByBowlingWhitOutRange(std::array<int, 2> range) const;

 private:
  int catalogueLength() const;
  // The store button's "{owned}/{catalogue}".
  void LabelStoreBtn();
  // Copies of the catalogue rows that `keep` accepts, in catalogue order.
  std::vector<GoodsElement> Rows(const std::function<bool(const GoodsElement&)>& keep) const;
};

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::StoreState, {0, "ShowStoreBtn"}, {1, "ShowStore"}, {2, "CloseAll"}, {3, "CloseOnlyStore"});
