/*
 * Sizes and centres the first window by scaling its reduced aspect ratio by a whole number.
 */
#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <numeric>

namespace pincut {

PixelRect FitFirstWindow(int wantedWidth, int wantedHeight, PixelRect usable, int frameAllowance) {
  if (wantedWidth <= 0 || wantedHeight <= 0 || usable.width <= 0 || usable.height <= 0)
    return {usable.x, usable.y, wantedWidth, wantedHeight};
  const int unit = std::gcd(wantedWidth, wantedHeight);
  const int ratioW = wantedWidth / unit, ratioH = wantedHeight / unit;
  const int roomW = usable.width - frameAllowance / 4;
  const int roomH = usable.height - frameAllowance;
  // For 540 x 960 in 1366 x 728 with an allowance of 40, the limits are 60, 150 and 43, giving 387
  // x 688. At least 1 keeps the size positive.
  const int times = std::max(1, std::min({unit, roomW / ratioW, roomH / ratioH}));
  PixelRect r;
  r.width = ratioW * times;
  r.height = ratioH * times;
  r.x = usable.x + (usable.width - r.width) / 2;
  // The title bar goes above the drawing area, inside the usable area.
  r.y = usable.y + frameAllowance + (usable.height - frameAllowance - r.height) / 2;
  return r;
}

}  // namespace pincut
