/*
 * Turns cut plans into two kinds of text: walkthrough lines that the game's script input plays,
 * and a single JSON line that carries a plan out of a forked copy of the game and back into a
 * `Plan`. Swipe lines hold three decimals, and `AsPlayed` sends a stroke through the same
 * formatting, so a step built from its result has exactly the ends its line spells.
 */
#include "tools/levelcheck/Plan.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace pincut::levelcheck {
namespace {
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", double(v));
  // "-0.000" reads as 0 too, but looks like a mistake in a walkthrough.
  if (std::string(text) == "-0.000") return "0.000";
  return text;
}
// Formats and reads back, so 1.23456 becomes the float nearest 1.235; a second pass changes
// nothing.
float Rounded(float v) { return std::strtof(Number(v).c_str(), nullptr); }
}  // namespace

Segment AsPlayed(const Segment& s) {
  return {vec2(Rounded(s.from.x), Rounded(s.from.y)), vec2(Rounded(s.to.x), Rounded(s.to.y))};
}

std::string SwipeLine(const Step& step) {
  return std::to_string(step.frame) + " swipe " + Number(step.swipe.from.x) + " " + Number(step.swipe.from.y) + " " +
         Number(step.swipe.to.x) + " " + Number(step.swipe.to.y) + " " + std::to_string(step.frames);
}

std::string Plan::Script() const {
  std::string out;
  for (const Step& s : steps) out += SwipeLine(s) + "\n";
  return out;
}

std::string Plan::Encode() const {
  nlohmann::json j;
  j["passed"] = passed;
  j["passFrame"] = passFrame;
  j["keys"] = keys;
  j["steps"] = nlohmann::json::array();
  for (const Step& s : steps)
    j["steps"].push_back({{"frame", s.frame},
                          {"swipe", {s.swipe.from.x, s.swipe.from.y, s.swipe.to.x, s.swipe.to.y}},
                          {"ropes", s.ropes},
                          {"frames", s.frames}});
  // `dump()` without an indent puts no line break inside the object, so readers can split several
  // plans at the newlines.
  return j.dump() + "\n";
}

bool Plan::Decode(const std::string& line, Plan& plan) {
  // With exceptions off, malformed text gives a discarded value, which is no object and fails the
  // next test.
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object()) return false;
  try {
    // Cleared before reading: after a failure further down, `plan` holds only part of the line.
    plan = Plan();
    plan.passed = j.at("passed").get<bool>();
    plan.passFrame = j.at("passFrame").get<int64_t>();
    plan.keys = j.value("keys", 0);
    for (const auto& s : j.at("steps")) {
      Step step;
      step.frame = s.at("frame").get<int64_t>();
      const auto& w = s.at("swipe");
      step.swipe = {vec2(w.at(0).get<float>(), w.at(1).get<float>()), vec2(w.at(2).get<float>(), w.at(3).get<float>())};
      step.ropes = s.at("ropes").get<RopeSet>();
      step.frames = s.value("frames", kSwipeFrames);
      plan.steps.push_back(step);
    }
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

}  // namespace pincut::levelcheck
