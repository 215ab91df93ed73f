/*
 * Keeps a line's points and hands them out in world space, logging writes outside the list while
 * reads outside it quietly give the origin.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace pincut {

void LineRenderer::Fields(FieldVisitor& v) {
  Field(v, "positions", positions);
  Field(v, "startWidth", startWidth);
  Field(v, "endWidth", endWidth);
  Field(v, "color", color);
  Field(v, "useWorldSpace", useWorldSpace);
  Field(v, "material", material);
}

// The clamp comes before the cast, since -1 as a size_t would ask for an enormous list.
void LineRenderer::SetPositionCount(int count) { positions.resize(size_t(std::max(0, count)), vec3(0)); }

void LineRenderer::SetPosition(int index, vec3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside 0.." +
               std::to_string(positionCount() - 1));
    return;
  }
  positions[size_t(index)] = position;
}

vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return vec3(0);
  return positions[size_t(index)];
}

std::vector<vec3> LineRenderer::WorldPositions() const {
  // Without a transform there is nothing to convert by, so local points are returned as they
  // stand.
  if (useWorldSpace || !transform()) return positions;
  std::vector<vec3> out;
  out.reserve(positions.size());
  for (const vec3& p : positions) out.push_back(transform()->TransformPoint(p));
  return out;
}

}  // namespace pincut
