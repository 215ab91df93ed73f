#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace pincut {

class Scene;
class Text;

// What the desktop host stand-in shows: a canvas above the game with a notice
// that it is a development aid, and the ads as small labelled overlays. The
// canvas survives scene loads; it is made again in the active scene if it is
// gone. Nothing here draws by itself: the overlays are UI objects like any other.
class HostSimScreen {
 public:
  static constexpr const char* kCanvasName = "HostSim";
  static constexpr const char* kNotice = "HOST SIM: desktop stand-in for the phone host (development aid)";
  // How long a rewarded video plays, in real seconds.
  static constexpr float kVideoSeconds = 2;
  // A phone's banner is 50 dp high; a phone 360 dp wide shows the 1080-unit
  // canvas at 3 units a dp, so 150 canvas units (75 pixels of the 540 x 960 layout).
  static constexpr float kBannerDp = 50;
  static constexpr float kCanvasUnitsPerDp = 1080.0f / 360.0f;
  static constexpr float kBannerHeight = kBannerDp * kCanvasUnitsPerDp;

  // The banner shown in `scene`, in play-area pixels; none when none shows.
  static std::optional<ScreenRect> BannerRect(const Scene& scene);

  // The canvas in `scene`, made if needed.
  SceneObject* Attach(Scene& scene);

  void ShowInterstitial(int kind);
  void ShowBanner(const std::string& where);
  void CloseBanner();
  // Answers the bridge (on the object named "SDKManager") once: watched to
  // the end is a success, closed early a failure.
  void ShowVideo(int id);

  SceneObject* canvas() const { return canvas_; }

 private:
  SceneObject* Canvas();
  Ref<SceneObject> canvas_;
};

// A rewarded video playing on the stand-in's screen.
class HostSimVideo : public Component {
 public:
  int32_t id = 0;
  float remaining = HostSimScreen::kVideoSeconds;
  Ref<Text> label;

  void Update() override;
  void ShowRemaining();
  // Closed early by the player: no reward.
  void Close();

 private:
  void Answer(bool watched);
  bool answered_ = false;
};

}  // namespace pincut
