#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiEvent.h"

namespace pincut {

class Text;
class Image;
class SceneObject;

// A drop-down list. A press opens the list below the control (one item per
// option, drawn above the rest of its canvas); a press on an item chooses it
// and closes the list; a press anywhere else closes it unchanged.
class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
    void Fields(FieldVisitor& v);
  };

  std::vector<OptionData> options;
  // Shows the chosen option's text (and picture).
  Ref<Text> captionText;
  Ref<Image> captionImage;
  // Height of one item of the open list; 0 takes the control's own height.
  float itemHeight = 0;
  UiEvent<int> onValueChanged;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnDisable() override;

  int value() const { return value_; }
  // Clamped to the options; onValueChanged hears a change.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();

  bool isExpanded() const;
  void Show();
  void Hide();
  // The open list's object (null when closed): its items are buttons "Item 0", "Item 1", ...
  SceneObject* list() const;

  bool HandlesClick() const override { return true; }
  void OnPointerClick(const PointerEventData&) override;

 private:
  int Clamp(int value) const;

  int value_ = 0;
  Ref<SceneObject> list_;
};

}  // namespace pincut
