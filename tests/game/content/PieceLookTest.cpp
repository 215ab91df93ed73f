// Every piece reads on every backdrop a level can have: its colours stand
// apart from each of the five, as a player tells them apart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "game/GameTypes.h"
#include "tests/game/content/ShippedLevels.h"

namespace pincut {
namespace {

// CIE L*a*b* of an sRGB colour (D65 white).
vec3 Lab(Color c) {
  const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The colour difference below which a piece melts into its backdrop (a
// difference of about 2 is just noticeable; 25 is plainly another colour).
constexpr float kLeastDifference = 25;

TEST(PieceLook, EveryPiecesColourStandsApartFromEveryBackdrop) {
  namespace fs = std::filesystem;
  RegisterGameTypes();
  Resources::SetRoot(AssetRoot());
  std::vector<std::pair<std::string, Color>> backdrops;
  for (const char* name : {"Yellow", "Blue", "Green", "Purple", "Red"}) {
    auto m = Resources::LoadAsset<Material>(std::string("Materials/Background/") + name);
    ASSERT_TRUE(m) << name;
    backdrops.push_back({name, m->color});
  }
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(AssetRoot()) / "Materials" / "Pieces")) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    auto m = Resources::LoadAsset<Material>("Materials/Pieces/" + name);
    ASSERT_TRUE(m) << name;
    // A picture's own colours carry a textured face (the TNT's label).
    if (m->texture) continue;
    ++checked;
    for (const auto& [backdrop, colour] : backdrops) {
      const float difference = glm::distance(Lab(m->color), Lab(colour));
      EXPECT_GE(difference, kLeastDifference) << name << " on the " << backdrop << " backdrop";
    }
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace pincut
