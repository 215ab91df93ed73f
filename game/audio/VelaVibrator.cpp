/*
 * Looks up the Java vibration object once, in Awake, and forwards each vibration request to it
 * through a static handle. The handle doubles as the availability flag: it stays empty when the
 * lookup throws, and every forwarding method tests it first. The OK button feeds the typed
 * duration through a strict parser into shakeValue, which the fixed-duration call sends.
 */
#include "game/audio/VelaVibrator.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/java/JavaClass.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace pincut {
namespace {

// A decimal whole number with optional surrounding spaces and sign, as a
// player types it; nothing else.
bool ParseWholeNumber(std::string_view text, int32_t& out) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a leading minus but no plus, so the plus is removed by hand. Without
  // the second test "+-5" would then parse as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed and fit 32 bits: " +25 " gives 25, while "12a" and
  // "99999999999" fail and leave out untouched.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

void VelaVibrator::Fields(FieldVisitor& v) {
  Field(v, "okBtn", okBtn);
  Field(v, "shakeInputField", shakeInputField);
  Field(v, "shakeValue", shakeValue);
}

void VelaVibrator::Awake() {
  shakeValue = 10;
  Instance = this;
  if (Button* ok = okBtn) {
    // The listener holds a Ref and tests it on each click, so a click after the component is gone
    // does nothing.
    Ref<VelaVibrator> self(this);
    ok->onClick.AddListener([self] {
      if (VelaVibrator* v = self) v->OnClikOKBTN();
    });
  }
  plugin = JavaObject();
  try {
    plugin = JavaClass("com.game.util.VelaAndroidVibrator").CallStatic<JavaObject>("instance");
  } catch (const JavaError& e) {
    // On a phone a missing plugin is a broken build, not a platform without one.
    if (Application::platform == RuntimePlatform::Android)
      Log::Error(std::string("vibration plugin unavailable: ") + e.what());
    else
      Log::Game(e.what());
  }
}

void VelaVibrator::OnClikOKBTN() {
  // The result can be ignored because the parser writes shakeValue only on success.
  if (InputField* field = shakeInputField) ParseWholeNumber(field->text, shakeValue);
}

void VelaVibrator::VibrateCustom() { CustomVibrate({0, 5, 10, 5}); }

void VelaVibrator::CustomVibrate(const std::vector<int64_t>& pattern) {
  if (plugin) plugin.Call("CustomVibrate", pattern);
}

void VelaVibrator::VibrateForGivenDuration() {
  if (plugin) plugin.Call("VibrateForGivenDuration", shakeValue);
}

void VelaVibrator::StopVibrate() {
  if (plugin) plugin.Call("StopVibrate");
}

}  // namespace pincut
