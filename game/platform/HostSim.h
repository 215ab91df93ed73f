#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/RawInputEvent.h"
#include "engine/java/JavaBackend.h"
#include "game/platform/HostSimScreen.h"

namespace pincut {

class InputSystem;

// `pincut --host-sim`: a desktop stand-in for the phone's host activity,
// behind the same Java interop the game uses on a phone, so that every ad and
// reward path can be played on a desktop. It answers the player class's
// "currentActivity" with an activity that shows interstitials and banners as
// labelled overlays and a rewarded video as a 2-second overlay that answers
// the bridge with a success when watched to the end and a failure when closed
// early; queries get the answers a default host build gives. It also offers
// the vibration plugin class. Every call is written to the game log.
class HostSim : public JavaBackend, public std::enable_shared_from_this<HostSim> {
 public:
  // The backend alone; Install makes it the process's Java runtime.
  explicit HostSim(std::function<void()> onQuit = nullptr);
  // Installs a stand-in as the Java backend and sets the platform to Android.
  static std::shared_ptr<HostSim> Install(std::function<void()> onQuit = nullptr);

  std::shared_ptr<JavaClassPeer> FindClass(std::string_view name) override;

  HostSimScreen& screen() { return screen_; }
  // The latest calls, one line each ("showInterstitialAd(1)"), oldest first.
  const std::deque<std::string>& calls() const { return calls_; }
  void Record(std::string line);
  void Quit();

  // The mouse as finger 0, as a phone sees a finger: a press begins the
  // touch, moves while pressed move it, the release ends it. Other events go
  // through unchanged.
  void FeedMouse(InputSystem& input, const RawInputEvent& event);

 private:
  static constexpr size_t kKeptCalls = 256;

  std::function<void()> onQuit_;
  HostSimScreen screen_;
  std::deque<std::string> calls_;
  std::shared_ptr<JavaClassPeer> player_;
  std::shared_ptr<JavaClassPeer> vibrator_;
  bool isMouseDown_ = false;
};

}  // namespace pincut
