/*
 * Queues a record for each accepted down and takes at most one phase from it per step, so events
 * that arrive together are spread over later steps. The event methods only add records or update
 * their flags and latest position; takeStep() turns them into touches and drops those that are
 * done. Each call to it moves the phases on, so it belongs once in a frame step.
 */
#include "platform/touch_tracker.h"

#include <algorithm>
#include <set>

namespace platform {

TouchTracker::Pointer* TouchTracker::live(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id && !p.lifted && !p.cancelled) return &p;
  return nullptr;
}

void TouchTracker::down(int id, engine::vec2 position) {
  if (live(id)) return;  // already down: a repeated down adds nothing
  Pointer p;
  p.id = id;
  p.downAt = p.reported = p.latest = position;
  pointers_.push_back(p);
}

void TouchTracker::move(int id, engine::vec2 position) {
  if (Pointer* p = live(id)) p->latest = position;
}

void TouchTracker::up(int id, engine::vec2 position) {
  if (Pointer* p = live(id)) {
    p->latest = position;
    p->lifted = true;
  }
}

void TouchTracker::cancel(int id) {
  if (Pointer* p = live(id)) p->cancelled = true;
}

void TouchTracker::cancelAll() {
  // Unlike cancel(), this also reaches lifted pointers whose Ended is still waiting: they end as
  // Cancelled.
  for (Pointer& p : pointers_) p.cancelled = true;
}

bool TouchTracker::isDown(int id) const {
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [id](const Pointer& p) { return p.id == id && !p.lifted && !p.cancelled; });
}

std::vector<engine::Touch> TouchTracker::takeStep() {
  std::vector<engine::Touch> touches;
  std::set<int> reported;  // a pointer that came down again waits for its last touch to end
  for (Pointer& p : pointers_) {
    // Two quick taps with one id give Began and Ended in steps 1 and 2, and the second tap's Began
    // in step 3.
    if (!reported.insert(p.id).second) continue;
    engine::Touch t;
    t.fingerId = p.id;
    if (!p.began) {
      if (p.cancelled) {  // gone before any step saw it
        p.done = true;
        continue;
      }
      p.began = true;
      t.phase = engine::TouchPhase::Began;
      t.position = p.downAt;
    } else if (p.cancelled) {
      t.phase = engine::TouchPhase::Cancelled;
      t.position = p.reported;
      p.done = true;
    } else if (p.latest != p.reported) {
      // Tested before lifted: down at x 10 and up at x 30 between two steps gives Began at 10,
      // Moved by 20, then Ended at 30.
      t.phase = engine::TouchPhase::Moved;
      t.position = p.latest;
      t.deltaPosition = p.latest - p.reported;
    } else if (p.lifted) {
      t.phase = engine::TouchPhase::Ended;
      t.position = p.latest;
      p.done = true;
    } else {
      t.phase = engine::TouchPhase::Stationary;
      t.position = p.latest;
    }
    p.reported = t.position;
    touches.push_back(t);
  }
  std::erase_if(pointers_, [](const Pointer& p) { return p.done; });
  return touches;
}

}  // namespace platform
