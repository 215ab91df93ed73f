#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace pincut {

struct Clock;

// The running routines of one scene.
class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();

  // Runs the body up to its first wait. `owner` (may be null) stops the routine
  // when it is destroyed.
  RoutineHandle Start(Routine routine, Object* owner);
  void Stop(RoutineHandle handle);
  void StopAllOwnedBy(const Object* owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const { return entries_.size(); }

  // Resumes every routine whose wait is over (the routine phase of a frame).
  void ResumeDue();

 private:
  struct Entry {
    uint64_t id;
    std::weak_ptr<Object> owner;
    bool hasOwner;
    Routine routine;
    WaitSpec wait;
    double target;  // in the wait's time base
    int64_t suspendFrame;
    bool stopped = false;
  };

  // Resumes once; false when the routine has finished (or failed).
  bool Step(Entry& e);
  void Arm(Entry& e);
  bool Due(const Entry& e) const;
  bool OwnerGone(const Entry& e) const;

  const Clock& clock_;
  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace pincut
