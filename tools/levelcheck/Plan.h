#pragma once
// A cut plan: which ropes each swipe cuts, and when. Its script is walkthrough
// text, so the game plays a plan exactly as the checker did.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelcheck/SwipeAim.h"

namespace pincut::levelcheck {

// Frames from press to release: a quick stroke of a tenth of a second.
constexpr int kSwipeFrames = 6;

struct Step {
  int64_t frame = 0;  // the press; the release comes `frames` later
  Segment swipe;
  RopeSet ropes;              // what it cut, by the ropes' own test
  int frames = kSwipeFrames;  // an author's walkthrough may swipe slower
};

struct Plan {
  std::vector<Step> steps;
  bool passed = false;
  int64_t passFrame = 0;
  int keys = 0;  // keys the level credits at the pass

  // The script lines of its swipes (no header).
  std::string Script() const;
  // One line of text and back (the search's copies report plans this way).
  std::string Encode() const;
  static bool Decode(const std::string& line, Plan& plan);
};

// A swipe line; its numbers are written as the script parser will read them,
// so the stroke in the plan is the stroke the game plays.
std::string SwipeLine(const Step& step);
// The stroke as the script will play it (its ends rounded as SwipeLine writes them).
Segment AsPlayed(const Segment& swipe);

}  // namespace pincut::levelcheck
