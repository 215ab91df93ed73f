#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace pincut {

class RectTransform;
class Scrollbar;

// A scroll view: `content` slides inside `viewport` (default: the view's own
// rect) when dragged, along the enabled axes, and stops at its edges. The
// normalized position per axis is 0 with the content's left (bottom) edge at
// the viewport's left (bottom) edge and 1 with its right (top) edge at the
// viewport's right (top) edge. A scrollbar per axis follows the content and
// moves it when its value is set.
class ScrollRect : public Selectable {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = false;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  // The normalized position, whenever it changes.
  UiEvent<vec2> onValueChanged;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  vec2 normalizedPosition() const;
  void SetNormalizedPosition(vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);

  bool HandlesDrag() const override { return true; }
  void OnDrag(const PointerEventData& e) override;

 private:
  friend class Scrollbar;
  struct Extent {
    float contentMin = 0;
    float contentSize = 0;
    float viewMin = 0;
    float viewSize = 0;
    float range() const { return contentSize - viewSize; }
  };
  void LinkBars();
  RectTransform* view() const;
  bool Measure(int axis, Extent& out) const;
  float Normalized(int axis) const;
  // Moves the content so that `axis` reads `value`; no notification.
  void Place(int axis, float value);
  void OnScrollbarValue(Scrollbar* bar, float value);
  // Brings the bars to the content; `source` (the bar that moved the content)
  // already has its value.
  void SyncBars(Scrollbar* source = nullptr);
  void NotifyIfMoved(Scrollbar* source = nullptr);

  vec2 last_{-1};
  bool syncing_ = false;
};

}  // namespace pincut
