#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace pincut {

class Button;
class Scene;

// A control the player can press right now, as the player sees it.
struct ScreenControl {
  // The screen's field that holds the button ("nextLevelBtn"), else its object path.
  std::string name;
  Button* button = nullptr;
  ScreenRect rect;
  // A press at the rect's centre reaches this button (false: something covers it).
  bool reachable = false;
};

// The buttons of the screens by the field names that hold them, for scripts
// and reports: the screen manager's, the store's, the lucky box's and the gift's.
std::vector<std::pair<std::string, Ref<Button>>> NamedScreenButtons();

// Every button, switch and goods cell shown and pressable on what is on top:
// the open panel or screen (the last full-screen backing that blocks presses,
// and what is drawn over it), or the HUD when none is open. Buttons scaled to
// nothing, dimmed, or scrolled out of their view do not count. In drawing order.
std::vector<ScreenControl> VisibleControls(Scene& scene);

// Reports and layout rules give places in the phone layout's 540 x 960
// pixels, whatever the play area's size: play-area pixels times this.
float LayoutPixelsPerScreenPixel();

}  // namespace pincut
