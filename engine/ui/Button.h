#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace pincut {

class SceneObject;

// A call that content wires to a button: on a press, the components of
// `target` are offered `method` (with `argument`) through OnMessage, and the
// first that declares it handles it. Nothing is looked up by reflection.
struct UiCall {
  Ref<SceneObject> target;
  std::string method;
  std::string argument;

  void Fields(FieldVisitor& v);
};

// A push button. A press counts when the pointer goes down and comes up on the
// same interactable button (without dragging a scroll view in between); the
// press then runs the code listeners of onClick, then the content's calls.
class Button : public Selectable {
 public:
  UiEvent<> onClick;
  std::vector<UiCall> calls;

  void Fields(FieldVisitor& v) override;

  bool HandlesClick() const override { return true; }
  void OnPointerClick(const PointerEventData&) override { Press(); }

  // A press from code (or a script): does nothing unless the button is
  // interactable, active and enabled.
  void Press();
};

}  // namespace pincut
