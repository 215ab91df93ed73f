#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace pincut {

// A strip through a list of points, `startWidth` wide at the first and
// `endWidth` at the last, facing the camera. Points are in world space, or in
// the object's own space when useWorldSpace is off.
class LineRenderer : public Component {
 public:
  std::vector<vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color color{1, 1, 1, 1};
  bool useWorldSpace = true;
  std::shared_ptr<Material> material;  // optional: a texture or blending for the strip

  void Fields(FieldVisitor& v) override;

  int positionCount() const { return int(positions.size()); }
  // New points start at the origin; dropping points keeps the first ones.
  void SetPositionCount(int count);
  // An index outside 0..positionCount-1 is reported and ignored (reads give the origin).
  void SetPosition(int index, vec3 position);
  vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<vec3>& points) { positions = points; }

  // The points in world space, whichever space they are kept in.
  std::vector<vec3> WorldPositions() const;
  // Width at a fraction 0..1 along the line.
  float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }
};

}  // namespace pincut
