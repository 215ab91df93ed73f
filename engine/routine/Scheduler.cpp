#include "engine/routine/Scheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace pincut {

// Float sums of frame times land a hair short of round numbers (48 frames of
// 1/60 s read 0.79999...); without this a 0.8 s wait would take a 49th frame.
static constexpr double kTimeEpsilon = 1e-6;

Scheduler::~Scheduler() { entries_.clear(); }

RoutineHandle Scheduler::Start(Routine routine, Object* owner) {
  if (!routine.Valid()) return {};
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->hasOwner = owner != nullptr;
  if (owner) e->owner = owner->weak_from_this();
  e->routine = std::move(routine);
  RoutineHandle handle{e->id};
  Entry& ref = *e;
  entries_.push_back(std::move(e));
  if (!Step(ref)) {
    ref.stopped = true;
  }
  return handle;
}

bool Scheduler::Step(Entry& e) {
  auto h = e.routine.handle();
  h.promise().pending = {};
  try {
    h.resume();
  } catch (...) {
    // unhandled_exception already stored it; nothing escapes a coroutine resume.
  }
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      Log::Error(std::string("a timed routine failed: ") + ex.what());
    } catch (...) {
      Log::Error("a timed routine failed");
    }
    return false;
  }
  if (h.done()) return false;
  e.wait = h.promise().pending;
  Arm(e);
  return true;
}

void Scheduler::Arm(Entry& e) {
  e.suspendFrame = clock_.frameCount;
  switch (e.wait.kind) {
    case WaitKind::Seconds:
      e.target = clock_.time + e.wait.seconds;
      break;
    case WaitKind::RealSeconds:
      e.target = clock_.realtimeSinceStartup + e.wait.seconds;
      break;
    default:
      e.target = 0;
  }
}

bool Scheduler::Due(const Entry& e) const {
  // Never resume in the frame that suspended (a zero wait still yields a frame).
  if (clock_.frameCount <= e.suspendFrame) return false;
  switch (e.wait.kind) {
    case WaitKind::Seconds:
      return clock_.time + kTimeEpsilon >= e.target;
    case WaitKind::RealSeconds:
      return clock_.realtimeSinceStartup + kTimeEpsilon >= e.target;
    default:
      return true;
  }
}

bool Scheduler::OwnerGone(const Entry& e) const {
  if (!e.hasOwner) return false;
  auto o = e.owner.lock();
  return !o || o->IsDestroyed();
}

void Scheduler::ResumeDue() {
  // Routines started while resuming wait for a later frame: walk a snapshot.
  std::vector<uint64_t> ids;
  ids.reserve(entries_.size());
  for (auto& e : entries_) ids.push_back(e->id);
  for (uint64_t id : ids) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](auto& e) { return e->id == id; });
    if (it == entries_.end()) continue;
    Entry& e = **it;
    if (e.stopped) continue;
    if (OwnerGone(e)) {
      e.stopped = true;
      continue;
    }
    if (!Due(e)) continue;
    if (!Step(e)) e.stopped = true;
  }
  // Destroying a frame runs its locals' destructors, which may not start or
  // stop routines; move the dead ones out first.
  std::vector<std::unique_ptr<Entry>> dead;
  for (auto& e : entries_)
    if (e->stopped) dead.push_back(std::move(e));
  std::erase_if(entries_, [](auto& e) { return !e; });
  dead.clear();
}

void Scheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : entries_) {
    if (e->id == handle.id && !e->stopped) {
      // Only marked: the frame may be running right now (a routine stopping
      // itself, or one further up the call stack). The next sweep destroys it.
      e->stopped = true;
      return;
    }
  }
}

void Scheduler::StopAllOwnedBy(const Object* owner) {
  for (auto& e : entries_) {
    if (!e->hasOwner) continue;
    auto o = e->owner.lock();
    if (!o || o.get() == owner) e->stopped = true;
  }
}

void Scheduler::StopAll() {
  for (auto& e : entries_) e->stopped = true;
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  for (auto& e : entries_)
    if (e->id == handle.id) return !e->stopped;
  return false;
}

}  // namespace pincut
