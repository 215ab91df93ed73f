#pragma once
// Timed routines: C++20 coroutines that a component starts and the scene
// resumes after Update each frame.
//
//   Routine IE_FailLevel() {
//     co_await Wait::Seconds(3);
//     ...
//   }
//   NowPropress = StartRoutine(IE_FailLevel());
//
// A routine's body runs at once up to its first wait when it is started. It is
// stopped (its frame destroyed, never resumed) when its owner is destroyed or
// its owner's object is deactivated.

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/Coroutine.h"

namespace pincut {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds };

struct WaitSpec {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
};

// What a routine can co_await.
struct Wait {
  // Resumes in the next frame, after Update.
  static WaitSpec NextFrame() { return {WaitKind::NextFrame, 0}; }
  // Scaled game time: at time scale 0 it never resumes.
  static WaitSpec Seconds(double t) { return {WaitKind::Seconds, t}; }
  // Real time, whatever the time scale.
  static WaitSpec RealSeconds(double t) { return {WaitKind::RealSeconds, t}; }
};

class Routine {
 public:
  struct promise_type {
    WaitSpec pending;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(co::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSpec wait) {
      pending = wait;
      return {};
    }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return bool(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

// What StartRoutine returns. Empty when no routine was started; stays non-empty
// after the routine has finished (stopping it then does nothing).
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

}  // namespace pincut
