#pragma once
#include "engine/tween/Tween.h"
#include "game/pieces/LevelItem.h"

namespace pincut {

// A crate of explosive: a ball or an ordinary pin sets it off, and the blast
// throws pins, balls and blue cubes out of its radius.
class TNT : public LevelItem {
 public:
  int32_t force = 20;
  float roaids = 5;

  void Fields(FieldVisitor& v) override;
  void OnReset() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Blast(bool isOFFAudio);

  bool blasted() const { return isBlast; }
  // Has gone off this level, by a hit or by a level's chain (which leaves
  // isBlast clear).
  bool hasExploded() const { return isExploded; }

 private:
  void PushAround(vec3 center);

  bool isBlast = false;
  bool isExploded = false;
  TweenHandle fuse;
};

}  // namespace pincut
