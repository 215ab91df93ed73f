#pragma once
#include "engine/core/Component.h"

namespace pincut {

class Button;
class Image;

// The gift opened by a video on the level-complete screen: a pin skin the
// player lacks, or 500 coins once every such skin is owned.
class GiftUI : public Component {
 public:
  Ref<SceneObject> root;
  Ref<SceneObject> Open;
  Ref<Image> GoodsICON;
  Ref<Button> OKBTN;
  Ref<Transform> coinGroups;
  Ref<SceneObject> OPEN_ICON;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  // The layout's gift control calls StartLottery by name.
  bool OnMessage(std::string_view method, const std::string& argument) override;

  void Init();
  void StartLottery();
  void OnClikOKBTN();
  Routine IE_DoCoinAnimation(int coinCount);
};

}  // namespace pincut
