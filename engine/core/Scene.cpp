/*
 * Runs a tree of objects and their components through their life: waking, starting, per-frame
 * hooks, and destruction. Tick drives a frame in fixed order: systems begin, pending starts, fixed
 * steps, updates, routines, tweens, queued destroys, then rendering. Flags on each component
 * (awoken_, enableApplied_, started_, destroyed_) record which hooks have run, and are set before
 * a hook is called so that re-entry or a failure does not repeat it. Hooks may change the tree at
 * any moment, so loops work on copies or re-check state. Destroyed objects wait in graveyard_
 * until the frame ends.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace pincut {
namespace {
Scene* g_active = nullptr;
constexpr int kMaxFixedStepsPerFrame = 32;
constexpr double kStepEpsilon = 1e-9;
}  // namespace

Scene::Scene() : scheduler_(std::make_unique<Scheduler>(clock_)), tweens_(std::make_unique<TweenManager>(clock_)) {
  g_active = this;
}

Scene::~Scene() {
  // Objects go before the systems they may unregister from (bodies leave the
  // physics world in OnDisable).
  auto roots = roots_;
  // Walks a copy, last root first, because the hooks run here may add or remove roots.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(it->get());
  roots.clear();
  roots_.clear();
  graveyard_.clear();
  pendingStart_.clear();
  pendingDestroy_.clear();
  scratch_.clear();
  scheduler_->StopAll();
  scheduler_.reset();
  tweens_.reset();
  // Systems go from the highest Order down; clear() alone would not promise that order of
  // destruction.
  for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->second.reset();
  systems_.clear();
  // Another scene may have become active since, and its pointer must survive this one.
  if (g_active == this) g_active = nullptr;
}

Scene* Scene::Active() { return g_active; }
void Scene::MakeActive() { g_active = this; }

void Scene::ShiftOrigin(const glm::dvec3& by, const std::function<bool(const SceneObject& root)>& stays) {
  if (by == glm::dvec3(0)) return;
  std::vector<const Transform*> moved;
  for (const auto& root : roots_) {
    if (root->IsDestroyed() || (stays && stays(*root))) continue;
    Transform* t = root->transform();
    // Subtracted in double and only then rounded to float. With by.x at 1000, a root at x 1030
    // lands at 30 while origin_ grows by 1000, so origin_ plus position still names the same
    // place.
    t->SetPosition(vec3(glm::dvec3(t->position()) - by));
    moved.push_back(t);
    for (Component* c : root->GetComponentsInChildren<Component>(true))
      if (!c->IsDestroyed()) c->OnOriginShift(by);
  }
  const auto isMoved = [&moved](const Transform& root) {
    return std::find(moved.begin(), moved.end(), &root) != moved.end();
  };
  tweens_->ShiftOrigin(by, isMoved);
  for (SceneSystem* system : SystemsNow()) system->OnOriginShift(*this, by, isMoved);
  origin_ += by;
}

// Contains whatever a hook throws, so one failing component costs its own callback and the
// caller's loop goes on. A failed Start is logged as the type name followed by ".Start failed: "
// and the exception's text.
void Scene::Invoke(Component* c, const char* hook, const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error((c ? c->TypeName() : std::string("?")) + "." + hook + " failed: " + e.what());
  } catch (...) {
    Log::Error((c ? c->TypeName() : std::string("?")) + "." + hook + " failed");
  }
}

SceneObject* Scene::AddRootObject(std::shared_ptr<SceneObject> object, int index) {
  SceneObject* raw = object.get();
  // An index out of range appends: with three roots, -1 and 7 both put the object last, while 1
  // puts it between the first and second.
  if (index < 0 || index > int(roots_.size())) index = int(roots_.size());
  roots_.insert(roots_.begin() + index, std::move(object));
  return raw;
}

void Scene::RemoveRoot(SceneObject* object) {
  roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [object](auto& o) { return o.get() == object; }),
               roots_.end());
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
  return Adopt(SceneObject::Create(std::move(name)), parent, false);
}

SceneObject* Scene::Adopt(std::shared_ptr<SceneObject> object, Transform* parent, bool worldPositionStays) {
  SceneObject* raw = object.get();
  if (!raw) return nullptr;
  // Detached while scene_ still names the old scene, before the walk below overwrites it.
  if (raw->scene_ && raw->scene_ != this) raw->transform()->Detach();
  std::vector<SceneObject*> stack{raw};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // The whole subtree must carry the new scene_ before anything wakes, since WakeTree and
    // ApplyEnabled pass over objects that belong to another scene.
    o->scene_ = this;
    for (auto& c : o->transform()->children_) stack.push_back(c.get());
  }
  if (parent) {
    if (worldPositionStays) {
      raw->transform()->SetParent(parent, true);
    } else {
      raw->transform()->Attach(parent, -1);
      raw->transform()->Changed();
    }
  } else if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) {
    AddRootObject(object);
    raw->transform()->Changed();
  }
  // Asked only after attaching, because an inactive parent keeps the new subtree asleep until it
  // is activated.
  if (raw->activeInHierarchy()) WakeTree(raw);
  return raw;
}

void Scene::WakeTree(SceneObject* object) {
  if (!object || object->IsDestroyed() || object->scene_ != this || !object->activeInHierarchy()) return;
  // Parents first; a component's Awake may add components, children or
  // deactivate things, so every step re-checks.
  std::vector<std::shared_ptr<SceneObject>> stack{object->shared()};
  while (!stack.empty()) {
    auto o = stack.back();
    stack.pop_back();
    if (o->IsDestroyed() || !o->activeInHierarchy() || o->scene_ != this) continue;
    // Indexed rather than iterated: an Awake that adds a component may reallocate the list, and
    // the new entry is then reached by this same loop.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      std::shared_ptr<Component> c = o->components_[i];
      if (c->IsDestroyed()) continue;
      if (!c->awoken_) {
        // Set before the call, so a nested WakeTree started from inside Awake does not run it
        // again.
        c->awoken_ = true;
        pendingStart_.push_back(c);
        Invoke(c.get(), "Awake", [&] { c->Awake(); });
        // Awake switched its own object off; the remaining components stay unawoken until a later
        // WakeTree comes by.
        if (!o->activeInHierarchy()) break;
      }
      // Components woken earlier come straight here, which is how reactivating an object brings
      // OnEnable without a second Awake.
      ApplyEnabled(c.get());
    }
    auto& children = o->transform()->children_;
    // Pushed in reverse so that the stack pops the first child first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

// Brings a component in line with its current state: compares what should hold with
// enableApplied_, which remembers the last hook sent. OnEnable and OnDisable therefore alternate,
// and calling this again with nothing changed does nothing.
void Scene::ApplyEnabled(Component* c) {
  SceneObject* o = c->owner_;
  const bool desired = c->awoken_ && c->enabled_ && !c->IsDestroyed() && o && o->scene_ == this && !o->IsDestroyed() &&
                       o->activeInHierarchy();
  if (desired && !c->enableApplied_) {
    c->enableApplied_ = true;
    Invoke(c, "OnEnable", [&] { c->OnEnable(); });
  } else if (!desired && c->enableApplied_) {
    c->enableApplied_ = false;
    Invoke(c, "OnDisable", [&] { c->OnDisable(); });
  }
}

// Call this after the object has been made inactive: ApplyEnabled reads activeInHierarchy, and
// would find nothing to disable while it is still true.
void Scene::SleepTree(SceneObject* object) {
  std::vector<std::shared_ptr<SceneObject>> stack{object->shared()};
  while (!stack.empty()) {
    auto o = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < o->components_.size(); ++i) {
      std::shared_ptr<Component> c = o->components_[i];
      ApplyEnabled(c.get());
      // Deactivation stops a component's routines, even a disabled one's.
      scheduler_->StopAllOwnedBy(c.get());
    }
    auto& children = o->transform()->children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

// Repeats until a pass starts nothing, since a Start may queue more components. Say A and a
// disabled C are queued and A's Start queues B: the first pass starts A, the second B, the third
// makes no progress and leaves C waiting for a later call.
void Scene::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    std::vector<std::weak_ptr<Component>> waiting;
    bool progressed = false;
    for (auto& w : list) {
      auto c = w.lock();
      if (!c || c->IsDestroyed() || c->started_) continue;
      if (!c->enableApplied_) {
        waiting.push_back(w);
        continue;
      }
      c->started_ = true;
      progressed = true;
      Invoke(c.get(), "Start", [&] { c->Start(); });
    }
    pendingStart_.insert(pendingStart_.end(), waiting.begin(), waiting.end());
    if (!progressed) break;
  }
}

// Takes a snapshot in tree order, parents before children; an inactive object cuts off its whole
// subtree. The shared pointers keep components in memory while hooks run, but not enabled, so
// callers re-check the flags before each call.
void Scene::CollectLive(std::vector<std::shared_ptr<Component>>& out) const {
  out.clear();
  std::vector<SceneObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf_ || o->IsDestroyed()) continue;
    for (auto& c : o->components_)
      if (c->enableApplied_) out.push_back(c);
    auto& children = o->transform()->children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  }
}

void Scene::RunFixedStep() {
  RunPendingStarts();
  std::vector<std::shared_ptr<Component>> live;
  CollectLive(live);
  for (auto& c : live) {
    if (!c->enableApplied_ || c->IsDestroyed()) continue;
    Invoke(c.get(), "FixedUpdate", [&] { c->FixedUpdate(); });
  }
  live.clear();
  // Systems step after the components' FixedUpdate, so they work with what those hooks have just
  // set.
  for (SceneSystem* system : SystemsNow()) system->FixedStep(*this, clock_.fixedDeltaTime);
}

void Scene::Tick(float frameSeconds) {
  MakeActive();
  Clock& c = clock_;
  c.frameCount++;
  // NaN, infinite and negative frame times count as zero, as they would otherwise spoil the
  // running totals for good.
  const float raw = std::isfinite(frameSeconds) && frameSeconds > 0 ? frameSeconds : 0.0f;
  c.realtimeSinceStartup += raw;
  // Real time takes the full length, game time the clamped one: with a maximum of 0.1, a 3 second
  // stall moves realtimeSinceStartup by 3 but unscaledTime by 0.1.
  const float clamped = std::min(raw, c.maximumDeltaTime);
  c.unscaledDeltaTime = clamped;
  c.unscaledTime += clamped;
  const float scaled = clamped * c.timeScale;
  c.deltaTime = scaled;
  c.time += scaled;
  c.fixedAccumulator += scaled;

  // A system may make another while it runs (a press the event system hands
  // to a button plays a sound, which makes the audio system): run a copy.
  for (SceneSystem* system : SystemsNow()) system->FrameBegin(*this);
  RunPendingStarts();

  int steps = 0;
  // With a fixedDeltaTime of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the
  // next frame. The epsilon keeps rounding from putting off a step that is due. timeScale is read
  // each time round, so a step that pauses the game stops the rest.
  while (c.timeScale > 0 && c.fixedAccumulator + kStepEpsilon >= c.fixedDeltaTime) {
    if (steps == kMaxFixedStepsPerFrame) {
      // Past the step limit the backlog is dropped; carried over, it would make the following
      // frames slower still.
      c.fixedAccumulator = 0;
      break;
    }
    c.fixedAccumulator -= c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
    // Hooks in a fixed step read the step's length from deltaTime; the frame's own value is put
    // back afterwards.
    c.deltaTime = c.fixedDeltaTime;
    RunFixedStep();
    c.inFixedStep = false;
    c.deltaTime = scaled;
    ++steps;
  }

  // Lets components created during the fixed steps start in time for this frame's Update.
  RunPendingStarts();
  CollectLive(scratch_);
  // Moved into a local so that nothing run by an Update can alter the list being walked; it is
  // handed back empty to reuse its memory.
  auto live = std::move(scratch_);
  for (auto& comp : live) {
    if (!comp->enableApplied_ || comp->IsDestroyed()) continue;
    if (!comp->started_) continue;  // woke this frame after the last start pass
    Invoke(comp.get(), "Update", [&] { comp->Update(); });
  }
  live.clear();
  scratch_ = std::move(live);

  scheduler_->ResumeDue();
  tweens_->Advance();
  // Comes before Render, so what was destroyed during this frame's updates is not drawn.
  ProcessDestroys(false);
  for (SceneSystem* system : SystemsNow()) system->Render(*this);
  graveyard_.clear();
}

void Scene::Destroy(SceneObject* object, float delay) {
  if (!object || object->IsDestroyed()) return;
  Scene* s = object->scene_;
  if (!s) {
    // Outside any scene there is no frame to wait for. Its components and
    // children go with it, so every Ref into the tree reads as empty.
    MarkTreeDestroyed(object);
    return;
  }
  // The delay runs on scaled time, so it stands still while timeScale is 0. A delay of zero or
  // less falls due at the next ProcessDestroys.
  s->pendingDestroy_.push_back({object->weak_from_this(), s->clock_.time + std::max(0.0f, delay)});
}

void Scene::Destroy(Component* component, float delay) {
  if (!component || component->IsDestroyed()) return;
  Scene* s = component->scene();
  if (!s) {
    component->destroyed_ = true;
    return;
  }
  s->pendingDestroy_.push_back({component->weak_from_this(), s->clock_.time + std::max(0.0f, delay)});
}

void Scene::DestroyImmediate(SceneObject* object) {
  if (!object || object->IsDestroyed()) return;
  if (Scene* s = object->scene_)
    s->DestroyNow(object);
  else
    MarkTreeDestroyed(object);
}

void Scene::ProcessDestroys(bool all) {
  // OnDestroy may destroy more; those due now go in this same pass.
  for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
    std::vector<PendingDestroy> due, later;
    for (auto& p : pendingDestroy_) {
      if (all || p.due <= clock_.time + 1e-6)
        due.push_back(p);
      else
        later.push_back(p);
    }
    // Stored before any hook runs, so what an OnDestroy queues lands in the live list for the next
    // round. A chain longer than 16 rounds continues at the next call.
    pendingDestroy_ = std::move(later);
    if (due.empty()) break;
    for (auto& p : due) {
      auto target = p.target.lock();
      // An object queued twice, or already gone with its parent, is passed over here.
      if (!target || target->IsDestroyed()) continue;
      if (auto* o = dynamic_cast<SceneObject*>(target.get()))
        DestroyNow(o);
      else if (auto* comp = dynamic_cast<Component*>(target.get()))
        DestroyComponentNow(comp);
    }
  }
}

void Scene::DestroyNow(SceneObject* object) {
  if (!object || object->IsDestroyed()) return;
  // Detach below may drop the tree's owning pointer, so this one keeps the object alive until the
  // graveyard takes it.
  auto keep = object->shared();
  // Parents before children, siblings in order.
  std::vector<std::shared_ptr<SceneObject>> all;
  std::vector<std::shared_ptr<SceneObject>> stack{keep};
  while (!stack.empty()) {
    auto o = stack.back();
    stack.pop_back();
    all.push_back(o);
    auto& children = o->transform()->children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  // The whole subtree leaves the frame first (OnDisable where it was enabled,
  // routines stopped), then OnDestroy for every component that was ever awake.
  // The objects are not marked yet, so those hooks still see their own object
  // and components as they were.
  for (auto& o : all) {
    // A copy, since a hook may add or remove components on this object.
    auto comps = o->components_;
    for (auto& c : comps) {
      if (c->IsDestroyed()) continue;
      if (c->enableApplied_) {
        c->enableApplied_ = false;
        Invoke(c.get(), "OnDisable", [&] { c->OnDisable(); });
      }
      scheduler_->StopAllOwnedBy(c.get());
    }
  }
  for (auto& o : all) {
    auto comps = o->components_;
    for (auto& c : comps) {
      if (c->IsDestroyed()) continue;
      if (c->awoken_) Invoke(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
      // OnDisable or OnDestroy may have started new ones.
      scheduler_->StopAllOwnedBy(c.get());
    }
  }
  for (auto& o : all) MarkDestroyed(o.get());
  object->transform()->Detach();
  // Code further up the call stack (a component that loaded a scene or
  // destroyed its own level) may still look at these objects: they stay in
  // memory, marked destroyed, until the frame is over.
  graveyard_.push_back(std::move(keep));
}

// Runs no hooks; it only marks the objects and components, which is what makes Refs to them read
// as empty.
void Scene::MarkTreeDestroyed(SceneObject* object) {
  MarkDestroyed(object);
  for (auto& child : object->transform()->children_) MarkTreeDestroyed(child.get());
}

void Scene::MarkDestroyed(SceneObject* object) {
  object->destroyed_ = true;
  for (auto& c : object->components_) {
    c->destroyed_ = true;
    c->enableApplied_ = false;
  }
}

void Scene::DestroyComponentNow(Component* c) {
  // A transform cannot be removed by itself, as the tree is walked through it; it goes with its
  // object.
  if (!c || c->IsDestroyed() || c == c->transform()) return;
  // Erasing the component from its owner's list could free it while this function, or a hook
  // further up the stack, still uses it.
  auto keep = std::static_pointer_cast<Component>(c->shared_from_this());
  if (c->enableApplied_) {
    c->enableApplied_ = false;
    Invoke(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (c->awoken_) Invoke(c, "OnDestroy", [&] { c->OnDestroy(); });
  scheduler_->StopAllOwnedBy(c);
  c->destroyed_ = true;
  if (SceneObject* o = c->owner_) {
    auto& list = o->components_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
  }
  graveyard_.push_back(std::move(keep));
}

// Clears the scene at once, sparing roots marked dontDestroyOnLoad, then lets build fill this same
// scene. Returns build's own result, or true when there is none.
bool Scene::Load(const std::function<bool(Scene&)>& build) {
  auto roots = roots_;
  for (auto& r : roots)
    if (!r->dontDestroyOnLoad) DestroyNow(r.get());
  return build ? build(*this) : true;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto& r : roots_) {
      if (r->name != rootName || !r->activeSelf_) continue;
      // For "Canvas/Panel/Ok" the root must be named "Canvas" and "Panel/Ok" is looked up beneath
      // it. If that fails, later roots of the same name get their turn.
      Transform* t = r->transform()->Find(nameOrPath.substr(slash + 1));
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
  }
  SceneObject* found = nullptr;
  for (auto& r : roots_) {
    r->Walk(
        [&](const SceneObject* o) {
          // The walk is not cut short, so the check on found is what keeps the first match.
          if (!found && o->name == nameOrPath) found = const_cast<SceneObject*>(o);
        },
        false);
    if (found) break;
  }
  return found;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  auto all = FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& r : roots_)
    r->Walk(
        [&](const SceneObject* o) {
          if (o->tag == tag && !o->IsDestroyed()) out.push_back(const_cast<SceneObject*>(o));
        },
        false);
  return out;
}

// Raw pointers in Order; a system added while a caller loops over this list first runs when the
// list is next taken.
std::vector<SceneSystem*> Scene::SystemsNow() const {
  std::vector<SceneSystem*> out;
  out.reserve(systems_.size());
  for (auto& [type, system] : systems_) out.push_back(system.get());
  return out;
}

SceneSystem* Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
  SceneSystem* raw = system.get();
  // Inserted before the first system of a higher Order, so equals keep the order they were added
  // in: into 0, 10, 10 a 5 goes second and another 10 goes last.
  auto it =
      std::find_if(systems_.begin(), systems_.end(), [&](auto& entry) { return entry.second->Order() > raw->Order(); });
  systems_.insert(it, {type, std::move(system)});
  return raw;
}

}  // namespace pincut
