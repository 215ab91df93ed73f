/*
 * Carries out a button press by telling the code listeners, then working through the wired calls
 * in list order. Each call is offered to the target's components until one accepts it or throws. A
 * call that fails is logged, and the calls after it still run.
 */
#include "engine/ui/Button.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace pincut {

void UiCall::Fields(FieldVisitor& v) {
  Field(v, "target", target);
  Field(v, "method", method);
  Field(v, "argument", argument);
}

void Button::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  Field(v, "calls", calls);
}

void Button::Press() {
  if (!IsInteractable()) return;
  // Keep the button alive through listeners that destroy it.
  auto keep = shared_from_this();
  onClick.Invoke();
  // A handler may edit calls while this loop runs, so the loop walks a copy.
  const std::vector<UiCall> wired = calls;
  for (const UiCall& call : wired) {
    SceneObject* target = call.target;
    const std::string where = (gameObject() ? gameObject()->name : std::string("?")) + ": ";
    if (!target) {
      Log::Error(where + "button call \"" + call.method + "\" has no target");
      continue;
    }
    bool handled = false;
    const auto components = target->components();
    for (const auto& c : components) {
      if (c->IsDestroyed()) continue;
      try {
        if (c->OnMessage(call.method, call.argument)) {
          handled = true;
          break;
        }
      } catch (const std::exception& e) {
        // A throw counts as handled: the second error below would be misleading.
        handled = true;
        Log::Error(where + "button call \"" + call.method + "\" failed: " + e.what());
        break;
      }
    }
    if (!handled) Log::Error(where + "no component of " + target->name + " answers \"" + call.method + "\"");
  }
}

}  // namespace pincut
