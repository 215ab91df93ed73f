#include "tools/levelcheck/SwipeAim.h"

#include <algorithm>
#include <cmath>

#include "game/flow/Qt.h"

namespace pincut::levelcheck {
namespace {

float PointToSegment(vec2 p, const Segment& s) {
  const vec2 d = s.to - s.from;
  const float len2 = glm::dot(d, d);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - s.from, d) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(p, s.from + d * t);
}

bool Intersects(const Segment& a, const Segment& b) {
  vec2 at(0);
  return Qt::IsIntersect2D(a.from, a.to, b.from, b.to, at);
}

// Points along a rope at even shares of its length, with the rope's direction there.
struct Anchor {
  int rope = 0;
  vec2 at{0};
  vec2 along{0, 1};
};

std::vector<Anchor> AnchorsOf(int index, const RopeShape& rope, int count) {
  std::vector<Anchor> out;
  float total = 0;
  for (const Segment& e : rope.elements) total += glm::distance(e.from, e.to);
  if (total <= 0) return out;
  for (int k = 1; k <= count; ++k) {
    float want = total * float(k) / float(count + 1);
    for (const Segment& e : rope.elements) {
      const float len = glm::distance(e.from, e.to);
      if (want <= len && len > 0) {
        out.push_back({index, e.from + (e.to - e.from) * (want / len), (e.to - e.from) / len});
        break;
      }
      want -= len;
    }
  }
  return out;
}

float Clearance(const Segment& swipe, const RopeSet& cut, const std::vector<RopeShape>& ropes) {
  float clear = 5;
  for (int i = 0; i < int(ropes.size()); ++i) {
    if (!ropes[i].isLive) continue;
    const bool isCut = std::binary_search(cut.begin(), cut.end(), i);
    for (const Segment& e : ropes[i].elements) {
      if (isCut) {
        // The stroke's ends must be well clear of a rope it cuts, or a
        // slightly short stroke misses it.
        clear = std::min({clear, PointToSegment(swipe.from, e), PointToSegment(swipe.to, e)});
      } else {
        clear = std::min(clear, Distance(swipe, e));
      }
    }
  }
  return clear;
}

}  // namespace

RopeSet Crossed(const Segment& swipe, const std::vector<RopeShape>& ropes) {
  RopeSet out;
  for (int i = 0; i < int(ropes.size()); ++i) {
    if (!ropes[i].isLive) continue;
    for (const Segment& e : ropes[i].elements)
      if (Intersects(swipe, e)) {
        out.push_back(i);
        break;
      }
  }
  return out;
}

float Distance(const Segment& a, const Segment& b) {
  if (Intersects(a, b)) return 0;
  return std::min(
      {PointToSegment(a.from, b), PointToSegment(a.to, b), PointToSegment(b.from, a), PointToSegment(b.to, a)});
}

std::map<RopeSet, Aim> AimsFor(const std::vector<RopeShape>& ropes, const RopeSet& wanted, float reach) {
  constexpr int kAnchorsPerRope = 9;
  constexpr float kLeastClearance = 0.15f;
  std::vector<Anchor> anchors;
  for (int i : wanted)
    if (i >= 0 && i < int(ropes.size()) && ropes[i].isLive) {
      std::vector<Anchor> a = AnchorsOf(i, ropes[i], kAnchorsPerRope);
      anchors.insert(anchors.end(), a.begin(), a.end());
    }

  std::map<RopeSet, Aim> best;
  auto consider = [&](const Segment& s) {
    const RopeSet cut = Crossed(s, ropes);
    if (cut.empty()) return;
    for (int i : cut)
      if (!std::binary_search(wanted.begin(), wanted.end(), i)) return;
    const float clear = Clearance(s, cut, ropes);
    // A stroke through a joint of two elements, or grazing a rope it must
    // spare, is luck, not an aim.
    if (clear < kLeastClearance) return;
    auto [it, isNew] = best.try_emplace(cut, Aim{s, clear});
    if (!isNew && clear > it->second.clearance) it->second = Aim{s, clear};
  };

  for (const Anchor& a : anchors) {
    // Across one rope: square to it, and level (as most players swipe).
    const vec2 square(-a.along.y, a.along.x);
    consider({a.at - square * reach, a.at + square * reach});
    consider({a.at - vec2(reach, 0), a.at + vec2(reach, 0)});
  }
  // Through two points on two ropes, a little past both: cuts those two and
  // whatever lies between them on the line.
  for (size_t i = 0; i < anchors.size(); ++i)
    for (size_t j = i + 1; j < anchors.size(); ++j) {
      if (anchors[i].rope == anchors[j].rope) continue;
      const vec2 d = anchors[j].at - anchors[i].at;
      const float len = glm::length(d);
      if (len < 1e-4f) continue;
      const vec2 u = d / len;
      consider({anchors[i].at - u * reach, anchors[j].at + u * reach});
    }
  return best;
}

}  // namespace pincut::levelcheck
