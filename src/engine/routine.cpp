/*
 * Runs coroutines from one wait to the next. start and update both go through resume, which lets
 * the coroutine run until it suspends, then copies the wait it left in its promise into its
 * record. Stopping only marks a record as cancelled; sweep later destroys the coroutine and drops
 * the record. depth_ keeps stop and start from sweeping while a coroutine is running.
 */
#include "engine/routine.h"

#include <algorithm>

#include "engine/frame_time.h"

namespace engine {

namespace {
// Waits end within this much of their time, so that 12 steps of 1/60 s end a 0.2 s wait.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& r : records_)
    if (r->handle) r->handle.destroy();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine, const FrameTime& time) {
  auto record = std::make_unique<Record>();
  record->id = nextId_++;
  record->owner = owner;
  record->handle = routine.release();
  record->kind = WaitKind::NextFrame;
  record->wakeAt = 0.0;
  // The record lives on the heap, so this pointer holds even when the routine starts others and
  // records_ reallocates.
  Record* raw = record.get();
  records_.push_back(std::move(record));
  RoutineHandle handle{raw->id};
  // A routine runs at once up to its first wait.
  if (!resume(*raw, time)) raw->cancelled = true;
  // A routine that finished without waiting is removed here, and running() is then false for the
  // returned handle.
  if (depth_ == 0) sweep();
  return handle;
}

bool RoutineScheduler::resume(Record& r, const FrameTime& time) {
  if (!r.handle || r.handle.done()) return false;
  r.resuming = true;
  ++depth_;
  r.handle.resume();
  --depth_;
  r.resuming = false;
  // The routine may have been stopped during its own step; its new wait then no longer matters.
  if (r.handle.done() || r.cancelled) return false;
  auto& p = r.handle.promise();
  r.kind = p.waitKind;
  switch (p.waitKind) {
    case WaitKind::ScaledSeconds:
      // Counted from the current frame's time, not from when the last wait was due: a routine due
      // at 1.50 but resumed at 1.52 that waits 0.5 wakes at 2.02.
      r.wakeAt = time.time() + p.waitSeconds;
      break;
    case WaitKind::RealSeconds:
      r.wakeAt = time.unscaledTime() + p.waitSeconds;
      break;
    case WaitKind::NextFrame:
    case WaitKind::Condition:
      r.wakeAt = 0.0;
      break;
  }
  return true;
}

void RoutineScheduler::update(const FrameTime& time) {
  // The count is taken first, so routines started in this pass are left for the next one.
  std::size_t n = records_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Record* r = records_[i].get();
    if (r->cancelled) continue;
    bool due = false;
    switch (r->kind) {
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::ScaledSeconds:
        due = time.time() + kTimeTolerance >= r->wakeAt;
        break;
      case WaitKind::RealSeconds:
        due = time.unscaledTime() + kTimeTolerance >= r->wakeAt;
        break;
      case WaitKind::Condition: {
        auto& cond = r->handle.promise().condition;
        // An empty condition counts as met.
        due = !cond || cond();
        break;
      }
    }
    if (!due) continue;
    if (!resume(*r, time)) r->cancelled = true;
  }
  sweep();
}

void RoutineScheduler::stop(RoutineHandle handle) {
  for (auto& r : records_)
    if (r->id == handle.id) r->cancelled = true;
  if (depth_ == 0) sweep();
}

void RoutineScheduler::stopAllOf(const Component* owner) {
  for (auto& r : records_)
    if (r->owner == owner) r->cancelled = true;
  if (depth_ == 0) sweep();
}

bool RoutineScheduler::running(RoutineHandle handle) const {
  return std::any_of(records_.begin(), records_.end(),
                     [&](const auto& r) { return r->id == handle.id && !r->cancelled; });
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(
      std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->cancelled; }));
}

void RoutineScheduler::sweep() {
  // A routine that is running right now (it stopped itself, or its object) is destroyed once it
  // has suspended; sweeping happens only outside any resume.
  std::erase_if(records_, [](const std::unique_ptr<Record>& r) {
    if (!r->cancelled || r->resuming) return false;
    // Final suspension keeps a finished coroutine's frame alive, so it too has to be destroyed
    // here.
    if (r->handle) r->handle.destroy();
    return true;
  });
}

}  // namespace engine
