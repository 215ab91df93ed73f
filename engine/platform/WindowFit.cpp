/*
 * Sizes and places a window in whole multiples of the wanted ratio: first with an assumed frame,
 * then with the frame's measured borders. Both calculations are pure integer arithmetic, with no
 * window calls or shared state.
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
  // Wanting 540 x 960 on 1366 x 768 with allowance 40 gives unit 60, ratio 9:16 and room 1356 x
  // 728, so min(60, 150, 45) = 45 and the window is 405 x 720. The cap at unit prevents
  // enlargement; the floor of 1 keeps the size positive when there is no room.
  const int times = std::max(1, std::min({unit, roomW / ratioW, roomH / ratioH}));
  PixelRect r;
  r.width = ratioW * times;
  r.height = ratioH * times;
  r.x = usable.x + (usable.width - r.width) / 2;
  // The title bar goes above the drawing area, inside the usable area.
  r.y = usable.y + frameAllowance + (usable.height - frameAllowance - r.height) / 2;
  return r;
}

std::optional<PixelRect> RefitInsideFrame(PixelRect client, FrameBorders frame, PixelRect usable, int wantedWidth,
                                          int wantedHeight) {
  if (usable.width <= 0 || usable.height <= 0 || wantedWidth <= 0 || wantedHeight <= 0) return std::nullopt;
  const int left = client.x - frame.left, top = client.y - frame.top;
  const int right = client.x + client.width + frame.right, bottom = client.y + client.height + frame.bottom;
  // Touching an edge still counts as inside, so a frame that exactly fills the area is left alone.
  if (left >= usable.x && top >= usable.y && right <= usable.x + usable.width && bottom <= usable.y + usable.height)
    return std::nullopt;
  const int unit = std::gcd(wantedWidth, wantedHeight);
  const int ratioW = wantedWidth / unit, ratioH = wantedHeight / unit;
  const int roomW = usable.width - frame.left - frame.right;
  const int roomH = usable.height - frame.top - frame.bottom;
  const int times = std::max(1, std::min({unit, roomW / ratioW, roomH / ratioH}));
  PixelRect r;
  r.width = ratioW * times;
  r.height = ratioH * times;
  // When even one multiple exceeds the room, the offset stays 0 and the frame's top left corner
  // remains in the area.
  r.x = usable.x + frame.left + std::max(0, roomW - r.width) / 2;
  r.y = usable.y + frame.top + std::max(0, roomH - r.height) / 2;
  return r;
}

}  // namespace pincut
