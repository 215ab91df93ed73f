/*
 * Builds the list of buttons a player could press at this moment. VisibleControls lays the screen
 * out through the event system, finds the last full-screen backing in drawing order and walks the
 * graphics from there, keeping live, unmasked buttons. Each one is named after the screen field
 * that holds it, from NamedScreenButtons, or else by its object path. The UIManager instance is
 * looked up on each call, so nothing is kept between calls.
 */
#include "game/ui/ScreenControls.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/store/StoreUI.h"
#include "game/ui/GiftUI.h"
#include "game/ui/LuckBoxUI.h"
#include "game/ui/UIManager.h"

namespace pincut {
namespace {

// Climbs the parents and puts each name in front, so the root comes first, as in
// "Canvas/Panel/Button". Siblings with equal names give equal paths.
std::string PathOf(const SceneObject* o) {
  std::string path = o->name;
  for (const Transform* t = o->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
  return path;
}

// A graphic that takes presses over the whole screen: a panel's dimmed backing.
bool IsBacking(const Graphic* g) {
  // A full-screen button is a control in its own right, so a selectable never counts as a backing.
  if (!g->raycastTarget || g->GetComponent<Selectable>()) return false;
  const RectTransform* rt = g->rectTransform();
  if (!rt) return false;
  const ScreenRect r = rt->screenRect();
  const float w = float(Screen::width()), h = float(Screen::height());
  // Tests the centres of the four corner pixels, half a pixel in, so a rectangle that ends exactly
  // on the screen's edge still passes.
  return r.valid && r.Contains(vec2(0.5f, 0.5f)) && r.Contains(vec2(w - 0.5f, h - 0.5f)) &&
         r.Contains(vec2(0.5f, h - 0.5f)) && r.Contains(vec2(w - 0.5f, 0.5f));
}

}  // namespace

// The division is done in floats: with a default width of 540, a play area 1080 wide gives 0.5.
float LayoutPixelsPerScreenPixel() { return float(Screen::kDefaultWidth) / float(Screen::width()); }

std::vector<std::pair<std::string, Ref<Button>>> NamedScreenButtons() {
  std::vector<std::pair<std::string, Ref<Button>>> out;
  UIManager* ui = UIManager::Instance;
  // Without a manager the list is empty, and VisibleControls falls back to object paths.
  if (!ui) return out;
  out = {{"resetBtn", ui->resetBtn},
         {"optionBtn", ui->optionBtn},
         {"audioBtn", ui->audioBtn},
         {"shakeBtn", ui->shakeBtn},
         {"nextLevelBtn", ui->nextLevelBtn},
         {"resetBtn_Center", ui->resetBtn_Center},
         {"vedioBtn", ui->vedioBtn},
         {"noThanksBtn", ui->noThanksBtn},
         {"newBallToStoreBtn", ui->newBallToStoreBtn},
         {"OpenByVedioBtn", ui->OpenByVedioBtn},
         {"NothanksBtn", ui->NothanksBtn},
         {"skipBtn_InGame", ui->skipBtn_InGame},
         {"deleteAllBtn", ui->deleteAllBtn},
         {"deleteAllOkBtn", ui->deleteAllOkBtn},
         {"deleteAllCancelBtn", ui->deleteAllCancelBtn},
         {"failSkipBtn", ui->failSkipBtn},
         {"languageBtn", ui->languageBtn}};
  if (StoreUI* store = ui->storeUI) {
    out.push_back({"storeBtn", store->storeBtn});
    out.push_back({"closeBtn", store->closeBtn});
    out.push_back({"coinUnlockBtn", store->coinUnlockBtn});
    out.push_back({"videoUnlockBtn", store->videoUnlockBtn});
  }
  if (LuckBoxUI* box = ui->luckBoxUI) {
    out.push_back({"wachVideoGet3KeyBtn", box->wachVideoGet3KeyBtn});
    out.push_back({"NoThanksBtn", box->NoThanksBtn});
    out.push_back({"OkBtn", box->OkBtn});
  }
  if (GiftUI* gift = ui->giftUI) {
    out.push_back({"OKBTN", gift->OKBTN});
    // This button sits on the gift screen's own object, not in a field, so the entry may hold
    // null.
    out.push_back({"giftUI", Ref<Button>(gift->GetComponent<Button>())});
  }
  return out;
}

std::vector<ScreenControl> VisibleControls(Scene& scene) {
  EventSystem& events = scene.System<EventSystem>();
  // Hit testing lays the canvases out first; so must we, to see the same rects.
  events.Raycast(vec2(-1));
  const std::vector<Graphic*> drawn = EventSystem::DrawOrder(scene);
  // Stays 0 when there is no backing, so the HUD is scanned from its first graphic. The last match
  // wins: with backings at 3 and 9, the scan starts at 9.
  size_t top = 0;
  for (size_t i = 0; i < drawn.size(); ++i)
    if (IsBacking(drawn[i])) top = i;
  const auto named = NamedScreenButtons();
  std::vector<ScreenControl> out;
  for (size_t i = top; i < drawn.size(); ++i) {
    Graphic* g = drawn[i];
    Button* b = g->GetComponent<Button>();
    if (!b || !b->IsInteractable() || !g->raycastTarget) continue;
    // A button is measured by its target graphic, so another graphic that shares its object is
    // passed over.
    if (b->targetGraphic && b->targetGraphic.get() != g) continue;
    const RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    const ScreenRect r = rt->screenRect();
    const vec2 size = r.max() - r.min();
    if (!r.valid || size.x < 1 || size.y < 1) continue;
    const vec2 c = r.center();
    if (EventSystem::IsMaskedOut(g, c)) continue;
    ScreenControl control;
    control.button = b;
    control.rect = r;
    // The first match wins, so a button held by two fields gets the name listed earlier.
    auto it = std::find_if(named.begin(), named.end(), [b](const auto& n) { return n.second.get() == b; });
    control.name = it != named.end() ? it->first : PathOf(b->gameObject());
    control.reachable = events.Raycast(c).clickTarget == b;
    out.push_back(std::move(control));
  }
  return out;
}

}  // namespace pincut
