/*
 * Compares a running level with a snapshot of itself and turns the differences into happenings. An
 * EventWatch takes the snapshot when built and is polled after each tick; IdleHappenings does so
 * with no input, while WatchPlan plays a plan and follows the scale of the centre restart button
 * instead. Both play in a forked copy and send their findings back as JSON arrays, whose element
 * order must match between writer and reader. IdleAllowance reads from the idea which kinds may
 * happen unprompted.
 */
#include "tools/levelcheck/Events.h"

#include "tools/levelcheck/IdeaMarker.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/physics/RigidBody.h"
#include "game/cutting/Rope3D.h"
#include "game/data/UserData.h"
#include "game/flow/Level.h"
#include "game/pieces/Bowling.h"
#include "game/pieces/ChestKey.h"
#include "game/pieces/LuckyBox.h"
#include "game/pieces/TNT.h"
#include "game/ui/UIManager.h"
#include "tools/levelcheck/Fork.h"
#include "tools/levelcheck/Search.h"

namespace pincut::levelcheck {
namespace {

// "Level_Small_3/TargetParent/Target (2)": a name a level author finds in the generator.
std::string NameOf(const SceneObject* o, const SceneObject* level) {
  // Built from the object upwards, each parent put in front; the level's own name is left out, and
  // the level itself or a null object gives an empty string.
  std::string out;
  for (const Transform* t = o ? o->transform() : nullptr; t && t->gameObject() != level; t = t->parent())
    out = t->gameObject()->name + (out.empty() ? "" : "/" + out);
  return out;
}

template <class T>
std::vector<T*> All(const LevelSim& sim) {
  Level* l = sim.level();
  return l ? l->gameObject()->GetComponentsInChildren<T>(true) : std::vector<T*>();
}

bool CircleOpen(const Rope3D* r) {
  const SceneObject* open = r->circleData.openRope;
  return open && open->activeSelf();
}

// Without a UI or a button the scale reads 0, so a button that appears later at full size counts
// as growth.
float ResetScale() {
  UIManager* ui = UIManager::Instance;
  return ui && ui->resetBtn_Center ? ui->resetBtn_Center->transform()->localScale().x : 0.0f;
}

}  // namespace

// The snapshot must be taken before the first tick to be watched: was and at are what Poll
// measures against. The names are stored along with the objects, so a piece can still be named
// after it is gone.
EventWatch::EventWatch(const LevelSim& sim) {
  Level* l = sim.level();
  const SceneObject* root = l ? l->gameObject() : nullptr;
  auto watched = [&](Component* c, bool was) {
    return Watched{Ref<SceneObject>(c->gameObject()), NameOf(c->gameObject(), root), was,
                   c->transform()->position()};
  };
  // The level has just loaded: a blast or a pickup by now already came with no input.
  for (TNT* t : All<TNT>(sim)) tnts_.push_back(watched(t, false));
  for (ChestKey* k : All<ChestKey>(sim)) keys_.push_back(watched(k, false));
  for (LuckyBox* b : All<LuckyBox>(sim)) boxes_.push_back(watched(b, false));
  for (RigidBody* b : All<RigidBody>(sim)) {
    // Every pin stands frozen for its first 0.3 s; only one held for a trigger counts.
    const Bowling* pin = b->gameObject()->GetComponent<Bowling>();
    if (b->isKinematic() && (!pin || pin->isKinematicUntil)) frozen_.push_back(watched(b, true));
  }
  for (Rope3D* r : All<Rope3D>(sim))
    if (r->circleData.isCircleLevel) circles_.push_back(watched(r, CircleOpen(r)));
  // A pin already down at the start is marked and never told.
  for (Bowling* p : All<Bowling>(sim)) pins_.push_back(watched(p, p->knocked()));
  coins_ = UserData::CoinNum();
}

std::vector<Happening> EventWatch::Poll(const LevelSim& sim) {
  std::vector<Happening> out;
  const int64_t frame = sim.frame();
  auto tell = [&](const std::string& what, const std::string& piece) {
    // A state that lasts, such as an open circle, is seen again at each poll; the set lets a pair
    // of kind and piece through only the first time.
    if (told_.insert(what + "\n" + piece).second) out.push_back({frame, what, piece});
  };
  for (Watched& w : tnts_) {
    const SceneObject* o = w.object;
    TNT* t = o ? o->GetComponent<TNT>() : nullptr;
    // A TNT that is gone tells nothing; it must be seen blasted while its component is still
    // there.
    if (t && (t->blasted() || t->hasExploded()) && !w.was) tell("blast", w.name);
  }
  for (Watched& w : keys_) {
    const SceneObject* o = w.object;
    ChestKey* k = o ? o->GetComponent<ChestKey>() : nullptr;
    // Unlike a TNT, a key whose object or component is missing counts as taken.
    if ((!k || k->IsGet()) && !w.was) tell("key", w.name);
  }
  for (Watched& w : boxes_) {
    const SceneObject* o = w.object;
    LuckyBox* b = o ? o->GetComponent<LuckyBox>() : nullptr;
    if ((!b || b->isGet) && !w.was) tell("luckybox", w.name);
  }
  for (Watched& w : frozen_) {
    const SceneObject* o = w.object;
    RigidBody* b = o ? o->GetComponent<RigidBody>() : nullptr;
    if (b && !b->isKinematic()) tell("trigger", w.name + " released");
  }
  for (Watched& w : circles_) {
    const SceneObject* o = w.object;
    Rope3D* r = o ? o->GetComponent<Rope3D>() : nullptr;
    if (r && CircleOpen(r) && !w.was) tell("trigger", w.name + " circle passed");
  }
  for (Watched& w : pins_) {
    const SceneObject* o = w.object;
    Bowling* p = o ? o->GetComponent<Bowling>() : nullptr;
    if (!p || w.was) continue;
    // The distance is from the snapshot, not the last poll, so slow creep adds up: 0.1 and then
    // 0.06 the same way makes 0.16, past kPinMoved.
    if (p->knocked() || glm::length(p->transform()->position() - w.at) > kPinMoved) tell("pin", w.name);
  }
  if (UserData::CoinNum() != coins_) {
    // The change since the last balance seen: 120 to 125 reads "5 coins", and a drop gives a
    // negative number.
    tell("coin", std::to_string(UserData::CoinNum() - coins_) + " coins");
    coins_ = UserData::CoinNum();
  }
  return out;
}

// Failure to load gives the same empty list as a quiet level, so an empty result alone does not
// prove the level ran.
std::vector<Happening> IdleHappenings(const LevelId& level, int64_t frames) {
  const nlohmann::json got = nlohmann::json::parse(InCopy([&](int out) {
                                                     auto sim = LevelSim::Start(level);
                                                     if (!sim->level()) return;
                                                     EventWatch watch(*sim);
                                                     nlohmann::json all = nlohmann::json::array();
                                                     while (sim->frame() < frames) {
                                                       sim->Tick();
                                                       for (const Happening& h : watch.Poll(*sim))
                                                         all.push_back({h.frame, h.what, h.piece});
                                                     }
                                                     WriteAll(out, all.dump());
                                                   }),
                                                   nullptr, false);
  std::vector<Happening> out;
  if (!got.is_array()) return out;
  for (const auto& h : got) out.push_back({h[0].get<int64_t>(), h[1].get<std::string>(), h[2].get<std::string>()});
  return out;
}

// Lower case matches the spelling in kHappeningKinds: "[idle: Pin, BLAST]" gives blast and pin.
std::set<std::string> IdleAllowance(const std::string& idea) {
  std::set<std::string> out;
  for (std::string kind : IdeaMarker(idea, "idle")) {
    // tolower is undefined for negative values, which a plain char may hold, hence unsigned char.
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    out.insert(kind);
  }
  return out;
}

// A default PlanWatch, not passed and with resetFrame -1, comes back when the level or the script
// fails.
PlanWatch WatchPlan(const LevelId& level, const Plan& plan) {
  const nlohmann::json got = nlohmann::json::parse(InCopy([&](int out) {
                                                     auto sim = LevelSim::Start(level);
                                                     if (!sim->level() || !sim->Play(plan.Script())) return;
                                                     PlanWatch w;
                                                     for (const Step& s : plan.steps)
                                                       w.lastRelease = std::max(w.lastRelease, s.frame + s.frames);
                                                     // Read before the first tick, so a button already
                                                     // showing at a steady scale is not taken for a
                                                     // pop-in.
                                                     float before = ResetScale();
                                                     while (!sim->isWon() && sim->frame() < EndFrame()) {
                                                       sim->Tick();
                                                       const float scale = ResetScale();
                                                       // Growing from where it stood: the pop-in has begun.
                                                       if (w.resetFrame < 0 && !sim->isPassed() &&
                                                           scale > before + 1e-4f)
                                                         w.resetFrame = sim->frame();
                                                       // Holds the scale of the frame before, so growth
                                                       // after a shrink counts as well.
                                                       before = scale;
                                                     }
                                                     w.passed = sim->isWon();
                                                     w.passFrame = w.passed ? sim->frame() : 0;
                                                     WriteAll(out, nlohmann::json({w.passed, w.passFrame,
                                                                                   w.lastRelease, w.resetFrame})
                                                                       .dump());
                                                   }),
                                                   nullptr, false);
  PlanWatch w;
  if (!got.is_array() || got.size() != 4) return w;
  w.passed = got[0].get<bool>();
  w.passFrame = got[1].get<int64_t>();
  w.lastRelease = got[2].get<int64_t>();
  w.resetFrame = got[3].get<int64_t>();
  return w;
}

}  // namespace pincut::levelcheck
