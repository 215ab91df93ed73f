/*
 * Holds the index of the chosen option, mirrors it in the caption, and builds the open list on
 * demand from plain rects, images, texts and buttons. Show creates the list and reports it to the
 * event system; an item's press goes through SetValue and then Hide. The reference list_ is the
 * only record of being open. Code that edits options directly has to call RefreshShownValue
 * itself, as AddOptions and ClearOptions do.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pincut {

void Dropdown::OptionData::Fields(FieldVisitor& v) {
  Field(v, "text", text);
  Field(v, "image", image);
}

void Dropdown::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  Field(v, "options", options);
  Field(v, "value", value_);
  Field(v, "captionText", captionText);
  Field(v, "captionImage", captionImage);
  Field(v, "itemHeight", itemHeight);
}

void Dropdown::Awake() {
  Selectable::Awake();
  // Content may hold an index outside its options; it is corrected here without telling
  // onValueChanged.
  value_ = Clamp(value_);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // The list hangs below the canvas, not below this control, so it has to be closed explicitly.
  Hide();
}

int Dropdown::Clamp(int value) const {
  // std::clamp needs a lower bound no greater than the upper, which an empty list would break.
  // With three options, 7 becomes 2 and -1 becomes 0.
  if (options.empty()) return 0;
  return std::clamp(value, 0, int(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int value) {
  value_ = Clamp(value);
  RefreshShownValue();
}

void Dropdown::SetValue(int value) {
  const int before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping: with three options and index 2 chosen, SetValue(9) lands on 2 again
  // and nobody is told.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // Clamped again because options is public and may have shrunk since value_ was set; value_
  // itself is left alone. With no options the caption is blanked.
  const OptionData* shown = options.empty() ? nullptr : &options[size_t(Clamp(value_))];
  if (Text* t = captionText) t->text = shown ? shown->text : std::string();
  if (Image* i = captionImage) i->sprite = shown ? shown->image : nullptr;
}

bool Dropdown::isExpanded() const { return list_.get() != nullptr; }
SceneObject* Dropdown::list() const { return list_; }

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (isExpanded() || !IsInteractable()) return;
  RectTransform* own = rectTransform();
  Canvas* canvas = own ? own->canvas() : nullptr;
  Scene* s = scene();
  if (!canvas || !s) return;

  const vec2 ownSize = own->rectSize();
  const float rowHeight = itemHeight > 0 ? itemHeight : ownSize.y;
  // With no options the list still opens, with zero height and no items.
  const int count = int(options.size());
  // Last child of the canvas: drawn over everything else on it.
  SceneObject* listObject = s->CreateObject("Dropdown List", canvas->transform());
  auto* listRect = listObject->AddComponent<RectTransform>();
  listRect->pivot = vec2(0.5f, 1);
  listRect->size = vec2(ownSize.x, rowHeight * float(count));
  vec3 corners[4];
  own->GetWorldCorners(corners);
  // The list's pivot is its top centre, so it hangs down from the midpoint of these two corners.
  listObject->transform()->SetPosition((corners[0] + corners[3]) * 0.5f);
  listObject->AddComponent<Image>();

  Ref<Dropdown> self(this);
  for (int k = 0; k < count; ++k) {
    SceneObject* item = s->CreateObject("Item " + std::to_string(k), listObject->transform());
    auto* itemRect = item->AddComponent<RectTransform>();
    // Anchored to the list's top edge and stretched over its width, hence the zero width below.
    // With rows of 80, item 2 sits at -160.
    itemRect->anchorMin = vec2(0, 1);
    itemRect->anchorMax = vec2(1, 1);
    itemRect->pivot = vec2(0.5f, 1);
    itemRect->size = vec2(0, rowHeight);
    itemRect->SetAnchoredPosition(vec2(0, -rowHeight * float(k)));
    item->AddComponent<Image>();
    auto* button = item->AddComponent<Button>();
    // The listener captures a reference and tests it at the press, as the dropdown may be gone by
    // then.
    button->onClick.AddListener([self, k] {
      if (Dropdown* d = self) {
        d->SetValue(k);
        d->Hide();
      }
    });
    SceneObject* label = s->CreateObject("Item Label", item->transform());
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->anchorMin = vec2(0);
    labelRect->anchorMax = vec2(1);
    labelRect->size = vec2(0);
    labelRect->LayOutNow();
    auto* text = label->AddComponent<Text>();
    text->text = options[size_t(k)].text;
    text->alignment = TextAnchor::MiddleLeft;
    if (Text* caption = captionText) {
      text->font = caption->font;
      text->fontSize = caption->fontSize;
      text->color = caption->color;
    }
  }
  list_ = listObject;
  if (auto* events = s->FindSystem<EventSystem>()) events->SetOpenDropdown(this);
}

void Dropdown::Hide() {
  SceneObject* listObject = list_;
  // Cleared first, so a Hide that is reached again while the list is being deactivated finds
  // nothing to do. The event system is not told; it notices at its next press.
  list_ = nullptr;
  if (!listObject) return;
  // Out of sight and out of reach at once; gone at the end of the frame.
  listObject->SetActive(false);
  Scene::Destroy(listObject);
}

}  // namespace pincut
