#include "game/pieces/LevelItem.h"

#include "engine/core/Scene.h"
#include "game/flow/Level.h"

namespace pincut {

void LevelItem::Fields(FieldVisitor&) {}

void LevelItem::OnInit() {
  Pos = transform()->position();
  Rotation = transform()->localEulerAngles();
  Scale = transform()->localScale();
}

void LevelItem::OnReset() {
  transform()->SetPosition(Pos);
  transform()->SetLocalEulerAngles(Rotation);
  transform()->SetLocalScale(Scale);
}

// Where the piece stood is a world position: it moves with the origin.
void LevelItem::OnOriginShift(const glm::dvec3& by) { Pos = vec3(glm::dvec3(Pos) - by); }

}  // namespace pincut
