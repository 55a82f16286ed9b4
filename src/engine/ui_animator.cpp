/*
 * Runs a state machine whose current state is an index into states_ and whose clock is time_.
 * Every state is entered through enter, which sets both and shows the new look at once. A frame
 * step first moves the clock on, which may lead into a state's next, and then tries the triggers
 * still set. Look callbacks run inside these steps and may call back into the animator, so the
 * order of lookups, erasures and calls matters.
 */
#include "engine/ui_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/frame_time.h"

namespace engine {

namespace {
const std::string kNoState;
}

// Of two states with the same name the first added is found.
int UiAnimator::find(const std::string& name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

void UiAnimator::addState(UiAnimatorState state) {
  states_.push_back(std::move(state));
  // States added to a running animator that has none yet: enter the entry state when it comes.
  bool isEntry = entryState.empty() ? states_.size() == 1 : states_.back().name == entryState;
  if (current_ < 0 && isEntry && isActiveAndEnabled())
    enter(static_cast<int>(states_.size()) - 1, 0.0f);
}

void UiAnimator::addTransition(std::string from, std::string trigger, std::string to) {
  transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

const std::string& UiAnimator::currentState() const {
  return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNoState;
}

float UiAnimator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  float d = states_[static_cast<std::size_t>(current_)].duration;
  return d > 0.0f ? time_ / d : 1.0f;
}

void UiAnimator::enter(int index, float normalizedTime) {
  current_ = index;
  const UiAnimatorState& s = states_[static_cast<std::size_t>(index)];
  // Entering at 1.5 with a duration of 2 seconds gives 3 seconds if the state loops; otherwise the
  // next line holds it at 2.
  time_ = std::max(0.0f, normalizedTime) * s.duration;
  if (!s.loop) time_ = std::min(time_, s.duration);
  applyLook();
}

void UiAnimator::applyLook() {
  if (current_ < 0) return;
  const UiAnimatorState& s = states_[static_cast<std::size_t>(current_)];
  if (!s.apply) return;
  float t = normalizedTime();
  if (s.loop) t -= std::floor(t);
  // A copy: the look may play another state of this animator.
  auto apply = s.apply;
  apply(std::clamp(t, 0.0f, 1.0f));
}

void UiAnimator::play(const std::string& name, float normalizedTime) {
  int index = find(name);
  if (index >= 0) enter(index, normalizedTime);
}

void UiAnimator::setTrigger(const std::string& trigger) {
  triggers_.insert(trigger);
  takeTransitions();
}

bool UiAnimator::takeTransitions() {
  // Transitions from the current state come before those from any state.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Transition& t : transitions_) {
      bool fromHere = pass == 0 ? (current_ >= 0 && t.from == currentState()) : t.from == kAnyState;
      if (!fromHere || !triggers_.count(t.trigger)) continue;
      int to = find(t.to);
      if (to < 0) continue;
      // Spent before enter runs the look, so a trigger the look sets again is not lost to this
      // erase. One call takes at most one transition.
      triggers_.erase(t.trigger);
      enter(to, 0.0f);
      return true;
    }
  }
  return false;
}

void UiAnimator::advance(float seconds) {
  if (current_ < 0) return;
  time_ += seconds * speed;
  const UiAnimatorState& s = states_[static_cast<std::size_t>(current_)];
  if (!s.loop && time_ >= s.duration) {
    // Time past the end is dropped: the next state starts at 0 however far the step overshot.
    time_ = s.duration;
    int next = s.next.empty() ? -1 : find(s.next);
    if (next >= 0) {
      applyLook();  // the end look of this state first
      enter(next, 0.0f);
      return;
    }
  }
  applyLook();
}

void UiAnimator::onEnable() {
  triggers_.clear();
  // An entryState that names no state gives -1, and advance then does nothing.
  int entry = entryState.empty() ? (states_.empty() ? -1 : 0) : find(entryState);
  if (entry >= 0)
    enter(entry, 0.0f);
  else
    current_ = -1;
}

void UiAnimator::onFrame() {
  advance(time().deltaTime());
  if (!triggers_.empty()) takeTransitions();
}

}  // namespace engine
