#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace spritebake {

// One picture of the atlas: its name in content ("Button/Green"), size in
// reference pixels (the 1080 x 1920 canvas) and, for nine-sliced pictures, the
// borders that keep their size when the picture is stretched (left, bottom,
// right, top).
struct SpriteDef {
  std::string name;
  int width = 0, height = 0;
  int border[4] = {0, 0, 0, 0};
  std::function<void(Canvas&)> draw;
};

std::vector<SpriteDef> AllSprites();

}  // namespace spritebake
