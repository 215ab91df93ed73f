/*
 * Finds pieces a passing plan could do without, in two rounds. The first plays the plan once and
 * keeps the names of the pieces that stayed undisturbed; the second replays it once per kept name
 * with that piece switched off, and reports the name if the level still passes and each swipe cuts
 * the same ropes. Both rounds run in forked copies, so their results come back as text: a JSON
 * array of names, then a single digit.
 */
#include "tools/levelcheck/Decorative.h"

#include "tools/levelcheck/IdeaMarker.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/Level.h"
#include "game/pieces/ChestKey.h"
#include "game/pieces/LevelItem.h"
#include "game/pieces/LuckyBox.h"
#include "game/pieces/TNT.h"
#include "tools/levelcheck/Fork.h"
#include "tools/levelcheck/Search.h"

namespace pincut::levelcheck {
namespace {

// What a plan plays on rather than with.
bool IsPiece(const std::string& kind) { return kind != "Rope3D" && kind != "Ball" && kind != "Bowling"; }

// A piece as it stood when listed, the baseline Used compares with; used stays set, so one that
// moves and returns still counts as used.
struct Candidate {
  Ref<SceneObject> object;
  std::string name, kind;
  vec3 at{0};
  quat turn{1, 0, 0, 0};
  bool kinematic = false;
  bool used = false;
};

std::vector<Candidate> CandidatesOf(const LevelSim& sim, const std::vector<std::string>& sideGoals) {
  std::vector<Candidate> out;
  Level* l = sim.level();
  if (!l) return out;
  for (auto& item : l->levelItems) {
    if (!item || !IsPiece(item->TypeName())) continue;
    if (std::find(sideGoals.begin(), sideGoals.end(), item->TypeName()) != sideGoals.end()) continue;
    SceneObject* o = item->gameObject();
    const RigidBody* body = o->GetComponent<RigidBody>();
    // Without a body the flag is false, so such a piece cannot count as released.
    out.push_back({Ref<SceneObject>(o), o->name, item->TypeName(), o->transform()->position(),
                   o->transform()->rotation(), body && body->isKinematic(), false});
  }
  return out;
}

// Moved, turned, fired, taken or released since the start.
bool Used(const Candidate& c) {
  const SceneObject* o = c.object;
  // A piece switched off from the start counts as used too, so it is not reported.
  if (!o || !o->activeInHierarchy()) return true;
  const Transform* t = o->transform();
  if (glm::length(t->position() - c.at) > kStill) return true;
  // q and -q are the same turn, hence abs; min keeps rounding above 1 from making acos NaN. A dot
  // of 0.9998 is about 2.3 degrees, still under kStillDegrees.
  const float turned = glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(t->rotation(), c.turn)))));
  if (turned > kStillDegrees) return true;
  if (const RigidBody* b = o->GetComponent<RigidBody>(); b && c.kinematic && !b->isKinematic()) return true;
  if (const TNT* tnt = o->GetComponent<TNT>(); tnt && (tnt->blasted() || tnt->hasExploded())) return true;
  if (const ChestKey* k = o->GetComponent<ChestKey>(); k && k->IsGet()) return true;
  if (const LuckyBox* b = o->GetComponent<LuckyBox>(); b && b->isGet) return true;
  return false;
}

}  // namespace

std::vector<std::string> SideGoals(const std::string& idea) { return IdeaMarker(idea, "side"); }

std::vector<std::string> DecorativePieces(const LevelId& level, const Plan& plan,
                                          const std::vector<std::string>& sideGoals) {
  // The pieces the plan leaves untouched all the way to its pass.
  const nlohmann::json idle = nlohmann::json::parse(InCopy([&](int out) {
                                                      auto sim = LevelSim::Start(level);
                                                      if (!sim->level() || !sim->Play(plan.Script())) return;
                                                      // Listed before the first tick, so the baseline is
                                                      // the start position.
                                                      std::vector<Candidate> all = CandidatesOf(*sim, sideGoals);
                                                      while (!sim->isWon() && sim->frame() < EndFrame()) {
                                                        sim->Tick();
                                                        for (Candidate& c : all) c.used = c.used || Used(c);
                                                      }
                                                      nlohmann::json names = nlohmann::json::array();
                                                      for (const Candidate& c : all)
                                                        if (!c.used) names.push_back(c.name);
                                                      WriteAll(out, names.dump());
                                                    }),
                                                    nullptr, false);
  std::vector<std::string> out;
  // The copy writes nothing when the level or the script fails; parse, told not to throw, then
  // yields a value that is no array.
  if (!idle.is_array()) return out;
  const Plan played = Replay(level, plan);
  // Items sharing a name are switched off together in one replay.
  for (const auto& name : idle) {
    // Taken away as the level starts, the plan still passes cutting the same ropes.
    const std::string got = InCopy([&](int fd) {
      auto sim = LevelSim::Start(level);
      if (!sim->level()) return;
      for (auto& item : sim->level()->levelItems)
        if (item && item->gameObject()->name == name.get<std::string>()) item->gameObject()->SetActive(false);
      if (!sim->Play(plan.Script())) return;
      std::vector<RopeSet> cuts(plan.steps.size());
      while (!sim->isWon() && sim->frame() < EndFrame()) {
        sim->Tick();
        // The strokes are read on the release frame itself: a press at frame 90 held 6 frames is
        // read at 96. A swipe still to come when the level is won keeps an empty set.
        for (size_t i = 0; i < plan.steps.size(); ++i)
          if (sim->frame() == plan.steps[i].frame + plan.steps[i].frames) cuts[i] = sim->CutByLastStrokes();
      }
      bool same = sim->isWon();
      for (size_t i = 0; same && i < plan.steps.size() && i < played.steps.size(); ++i)
        same = cuts[i] == played.steps[i].ropes;
      WriteAll(fd, same ? "1" : "0");
    });
    if (got == "1") out.push_back(name.get<std::string>());
  }
  return out;
}

}  // namespace pincut::levelcheck
