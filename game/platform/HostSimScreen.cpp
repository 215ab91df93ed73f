/*
 * Draws the simulated ads as overlays and posts the outcome of a rewarded video back to the
 * bridge. Interstitials, banners and videos all hang under one canvas, which is made on first use
 * in the active scene and found again through canvas_. Interstitials and banners end without a
 * message. A video gets a HostSimVideo component that counts down each frame, and either the
 * countdown or the close button leads to Answer, which posts the result with the video's id and
 * removes the overlay.
 */
#include "game/platform/HostSimScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/java/HostMessages.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pincut {
namespace {

constexpr int kAboveEverything = 1000;
const Color kPanel{0.1f, 0.1f, 0.1f, 0.85f};
const Color kWhite{1, 1, 1, 1};
const Color kDim{0, 0, 0, 0.55f};

// The bridge's scene object, to which the host addresses its messages.
constexpr const char* kBridgeObject = "SDKManager";

// The size adds to the span between the anchors: with anchors 0 to 1, a size of 0 fills the parent
// and -20 leaves it 20 units smaller. With equal anchors it is the plain size.
RectTransform* Rect(SceneObject* parent, const std::string& name, vec2 anchorMin, vec2 anchorMax, vec2 size,
                    vec2 position = vec2(0)) {
  Scene* scene = parent->scene();
  SceneObject* o = scene->CreateObject(name, parent->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->size = size;
  rt->anchoredPosition = position;
  // Laid out only after all four fields are set, so the caller gets a rectangle that already
  // matches them.
  rt->LayOutNow();
  return rt;
}

Text* Label(SceneObject* parent, const std::string& text, int fontSize) {
  auto* rt = Rect(parent, "Label", vec2(0), vec2(1), vec2(-20, -20));
  auto* label = rt->gameObject()->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = kWhite;
  return label;
}

SceneObject* Panel(SceneObject* parent, const std::string& name, vec2 anchorMin, vec2 anchorMax, vec2 size) {
  auto* rt = Rect(parent, name, anchorMin, anchorMax, size);
  rt->gameObject()->AddComponent<Image>()->color = kPanel;
  return rt->gameObject();
}

// The defaults put a 260 by 90 button in the panel's top right corner: its centre lies 140 left
// and 55 down, which leaves a gap of 10 on both sides.
Button* CloseButton(SceneObject* panel, const std::string& text, vec2 anchor = vec2(1), vec2 position = {-140, -55}) {
  auto* rt = Rect(panel, "Close", anchor, anchor, vec2(260, 90), position);
  rt->gameObject()->AddComponent<Image>()->color = Color{0.6f, 0.15f, 0.15f, 1};
  Label(rt->gameObject(), text, 32);
  return rt->gameObject()->AddComponent<Button>();
}

}  // namespace

SceneObject* HostSimScreen::Attach(Scene& scene) {
  if (SceneObject* c = canvas_; c && c->scene() == &scene) return c;
  SceneObject* root = scene.CreateObject(kCanvasName);
  // The canvas must outlive scene loads, or a load would take an open video with it before it had
  // answered.
  root->dontDestroyOnLoad = true;
  root->AddComponent<pincut::Canvas>()->sortingOrder = kAboveEverything;
  auto* notice = Rect(root, "Notice", vec2(0, 1), vec2(1, 1), vec2(0, 70), vec2(0, -35));
  Label(notice->gameObject(), kNotice, 28)->color = Color{1, 0.85f, 0.2f, 1};
  canvas_ = root;
  return root;
}

// Null only when there is no canvas yet and no active scene to make one in, so callers check the
// result.
SceneObject* HostSimScreen::Canvas() {
  if (SceneObject* c = canvas_) return c;
  Scene* scene = Scene::Active();
  return scene ? Attach(*scene) : nullptr;
}

void HostSimScreen::ShowInterstitial(int kind) {
  SceneObject* root = Canvas();
  if (!root) return;
  // On a phone the ad is an activity of its own over the game: here a dimmed
  // backing over the whole screen takes every press that is not the ad's.
  SceneObject* ad = Rect(root, "Interstitial", vec2(0), vec2(1), vec2(0))->gameObject();
  ad->AddComponent<Image>()->color = kDim;
  SceneObject* card = Panel(ad, "Card", vec2(0.5f), vec2(0.5f), vec2(800, 500));
  Label(card, "Interstitial ad " + std::to_string(kind), 48);
  Ref<SceneObject> self(ad);
  // The card's top right corner, on the backing itself (Interstitial/Close).
  CloseButton(ad, "Close", vec2(0.5f), vec2(400 - 140, 250 - 55))->onClick.AddListener([self, kind] {
    Log::Game("host-sim: interstitial " + std::to_string(kind) + " closed");
    Scene::Destroy(self);
  });
}

void HostSimScreen::ShowBanner(const std::string& where) {
  SceneObject* root = Canvas();
  if (!root) return;
  // Removing the old banner first keeps at most one live, whichever edge it was on.
  CloseBanner();
  const bool bottom = where != "TOP";
  const float y = bottom ? 0.0f : 1.0f;
  // The offset moves the centre inwards by half the height. At the top it also clears the 70-unit
  // notice strip: a banner 100 high would be centred 120 below the edge.
  auto* rt = Rect(root, "Banner", vec2(0, y), vec2(1, y), vec2(0, kBannerHeight),
                  vec2(0, bottom ? kBannerHeight / 2 : -(70 + kBannerHeight / 2)));
  rt->gameObject()->AddComponent<Image>()->color = kPanel;
  Label(rt->gameObject(), "Banner ad (" + where + ")", 36);
}

// Looks the canvas up by name in the given scene, so it needs no HostSimScreen instance; nothing
// is returned while no banner is showing.
std::optional<ScreenRect> HostSimScreen::BannerRect(const Scene& scene) {
  const SceneObject* root = scene.Find(kCanvasName);
  if (!root || !root->activeInHierarchy()) return std::nullopt;
  for (int i = 0; i < root->transform()->childCount(); ++i) {
    const SceneObject* child = root->transform()->GetChild(i)->gameObject();
    if (child->name != "Banner" || !child->activeInHierarchy() || child->IsDestroyed()) continue;
    if (const auto* rt = child->GetComponent<RectTransform>()) return rt->screenRect();
  }
  return std::nullopt;
}

void HostSimScreen::CloseBanner() {
  SceneObject* root = canvas_;
  if (!root) return;
  for (int i = 0; i < root->transform()->childCount(); ++i) {
    SceneObject* child = root->transform()->GetChild(i)->gameObject();
    if (child->name == "Banner" && !child->IsDestroyed()) {
      // Gone from view now; removed at the end of the frame.
      child->SetActive(false);
      Scene::Destroy(child);
    }
  }
}

void HostSimScreen::ShowVideo(int id) {
  SceneObject* root = Canvas();
  if (!root) {
    // Nowhere to show it: the host cannot play the video.
    Log::Game("host-sim: rewarded video " + std::to_string(id) + " could not be shown");
    HostMessages::Post(kBridgeObject, "OnShowVideoFailed", std::to_string(id));
    return;
  }
  SceneObject* panel = Panel(root, "RewardedVideo", vec2(0), vec2(1), vec2(0));
  auto* video = panel->AddComponent<HostSimVideo>();
  video->id = id;
  video->label = Label(panel, "", 56);
  Ref<HostSimVideo> self(video);
  CloseButton(panel, "Close (no reward)")->onClick.AddListener([self] {
    if (HostSimVideo* v = self) v->Close();
  });
  // Fills the empty label now, so the panel never shows blank before its first Update.
  video->ShowRemaining();
}

void HostSimVideo::Update() {
  if (answered_) return;
  // Real time: a paused game still sees its video end.
  remaining -= Time::unscaledDeltaTime();
  // The small margin absorbs float rounding: a leftover of 0.00005 s counts as the end instead of
  // costing another frame.
  if (remaining <= 1e-4f) {
    Answer(true);
    return;
  }
  ShowRemaining();
}

void HostSimVideo::ShowRemaining() {
  char text[96];
  std::snprintf(text, sizeof text, "Rewarded video %d: %.1f s left", int(id), std::max(0.0f, remaining));
  if (Text* l = label) l->text = text;
}

void HostSimVideo::Close() {
  if (!answered_) Answer(false);
}

void HostSimVideo::Answer(bool watched) {
  // Set before anything else because the object lives on until the destroy takes effect: a later
  // Update or Close sees the flag, and the bridge gets one answer per video.
  answered_ = true;
  Log::Game("host-sim: rewarded video " + std::to_string(id) + (watched ? " watched" : " closed early"));
  HostMessages::Post(kBridgeObject, watched ? "OnShowVideoSuccessed" : "OnShowVideoFailed", std::to_string(id));
  Scene::Destroy(gameObject());
}

}  // namespace pincut
