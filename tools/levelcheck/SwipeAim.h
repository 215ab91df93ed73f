#pragma once
// Where to swipe so that one stroke cuts exactly a chosen set of ropes. The
// crossing test is the one the ropes run on release (Qt::IsIntersect2D on
// every element), so a set found here is the set the game cuts.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace pincut::levelcheck {

struct Segment {
  vec2 from{0}, to{0};
};

// One rope item of the level as a swipe sees it: its elements in the plane.
struct RopeShape {
  bool isLive = false;  // its cut test runs (the item is active and has a rope)
  uint64_t id = 0;      // which rope it holds now (a reward rope holds a second one after its first is cut)
  std::vector<Segment> elements;
};

// Rope indices, ascending.
using RopeSet = std::vector<int>;

// The live ropes `swipe` crosses.
RopeSet Crossed(const Segment& swipe, const std::vector<RopeShape>& ropes);

// Distance between two segments in the plane.
float Distance(const Segment& a, const Segment& b);

struct Aim {
  Segment swipe;
  // How far the stroke stays from every rope it must not cut, and how far
  // inside the ropes it cuts it starts and ends: a player's stroke is never
  // exact, so the aim with the widest margin is kept.
  float clearance = 0;
};

// For every non-empty set of the ropes in `wanted` that one straight stroke
// can cut without touching any other live rope: the stroke with the widest
// clearance. A stroke is about `reach` units past the ropes it cuts.
std::map<RopeSet, Aim> AimsFor(const std::vector<RopeShape>& ropes, const RopeSet& wanted, float reach = 0.8f);

}  // namespace pincut::levelcheck
