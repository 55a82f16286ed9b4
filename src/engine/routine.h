#pragma once
// Timed routines: C++ coroutines that wait in scaled time, real time, for the next frame or for a
// condition, and resume on the main thread in the routine phase of a frame.
//
//   Routine delayDie() {
//     co_await waitSeconds(3);
//     ...
//   }
//   startRoutine(delayDie());
//
// Write routines as member functions (their `this` stays valid for as long as the component, and
// the routine stops with it), not as capturing lambdas.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class FrameTime;

enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, Condition };

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::NextFrame;
    double waitSeconds = 0.0;
    std::function<bool()> condition;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().waitKind = kind;
    h.promise().waitSeconds = seconds;
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled time: a time scale of 0 holds the routine.
inline detail::WaitAwaiter waitSeconds(double seconds) {
  return {WaitKind::ScaledSeconds, seconds, {}};
}
// Waits `seconds` of real (unscaled) time.
inline detail::WaitAwaiter waitRealSeconds(double seconds) {
  return {WaitKind::RealSeconds, seconds, {}};
}
// Waits until the next frame's routine phase.
inline detail::WaitAwaiter nextFrame() {
  return {WaitKind::NextFrame, 0.0, {}};
}
// Waits until `condition` holds, checked once per frame.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {WaitKind::Condition, 0.0, std::move(condition)};
}

// Owns every running routine of a World and resumes them when their wait is over.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle start(Component* owner, Routine routine, const FrameTime& time);
  void stop(RoutineHandle handle);
  void stopAllOf(const Component* owner);
  bool running(RoutineHandle handle) const;
  std::size_t count() const;

  // Resumes every routine whose wait has ended. Routines started during this call wait at least
  // until the next call.
  void update(const FrameTime& time);

 private:
  struct Record {
    std::uint64_t id;
    Component* owner;
    Routine::Handle handle;
    WaitKind kind;
    double wakeAt;  // scaled or real time, by kind
    bool cancelled = false;
    bool resuming = false;
  };
  // Resumes a record once and records its next wait; returns false when it has finished.
  bool resume(Record& record, const FrameTime& time);
  void sweep();

  std::vector<std::unique_ptr<Record>> records_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;  // nesting of resume calls; records are swept only at depth 0
};

}  // namespace engine
