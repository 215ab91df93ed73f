#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/java/JavaObject.h"

namespace pincut {

class Button;
class InputField;

// Drives the phone build's vibration plugin (com.game.util.VelaAndroidVibrator)
// and carries a small tuning panel: type a duration, press OK. Without the
// plugin (no such class, or not on a phone) every vibration call does nothing.
class VelaVibrator : public Component {
 public:
  Ref<Button> okBtn;
  Ref<InputField> shakeInputField;
  // Passed to "VibrateForGivenDuration".
  int32_t shakeValue = 10;

  static inline Ref<VelaVibrator> Instance;
  static inline JavaObject plugin;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // Takes the typed text as the duration; text that is not a whole number
  // leaves it as it was.
  void OnClikOKBTN();
  void VibrateCustom();
  void CustomVibrate(const std::vector<int64_t>& pattern);
  void VibrateForGivenDuration();
  void StopVibrate();
};

}  // namespace pincut
