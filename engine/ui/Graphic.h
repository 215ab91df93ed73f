#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pincut {

class RectTransform;

// Something drawn in a UI rect (Image, Text). Graphics are what presses hit:
// the topmost raycastTarget graphic under a point takes the press (and blocks
// whatever lies beneath), and the press goes to the control it belongs to.
class Graphic : public Component {
 public:
  // The game's tint (a switch paints its button green or black).
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  void Fields(FieldVisitor& v) override;

  // A control's press feedback multiplies the game's tint instead of
  // overwriting it, so painting a switch and pressing it do not fight.
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color tint) { stateTint_ = tint; }
  // What drawing uses.
  Color drawColor() const { return color * stateTint_; }

  RectTransform* rectTransform() const;

 private:
  Color stateTint_{1, 1, 1, 1};
};

}  // namespace pincut
