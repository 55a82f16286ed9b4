#pragma once
// An animator for UI elements and small effects: a graph of named states, each with a duration,
// a loop flag and an apply(normalisedTime) callback that sets the look (a scale pulse, a fade),
// and transitions fired by named triggers. As a state machine it runs in scaled time in its frame
// step and only while enabled; a disabled animator holds still.
//
//   play(state)       restarts the state from its beginning, also when it is playing already
//   setTrigger(name)  takes the first transition from the current state on that trigger (or from
//                     any state); a trigger nothing takes stays set until one does
//   enable            starts over from the entry state, as a freshly enabled animator does
//
// A state that does not loop holds its last look at its end, or moves on to its `next` state.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

struct UiAnimatorState {
  std::string name;
  float duration = 1.0f;  // seconds
  bool loop = false;
  std::function<void(float normalizedTime)> apply;
  // Entered when a non-looping state ends; "" holds the state.
  std::string next;
};

class UiAnimator : public Component {
 public:
  // A transition from this "state" leaves any state.
  static constexpr const char* kAnyState = "*";

  float speed = 1.0f;
  // The state entered when the animator is enabled; "" for the first state added.
  std::string entryState;

  void addState(UiAnimatorState state);
  void addTransition(std::string from, std::string trigger, std::string to);

  // Restarts `name` from `normalizedTime`; an unknown name changes nothing.
  void play(const std::string& name, float normalizedTime = 0.0f);
  void setTrigger(const std::string& trigger);
  bool triggerSet(const std::string& trigger) const { return triggers_.count(trigger) != 0; }

  const std::string& currentState() const;
  // Seconds into the current state.
  float stateTime() const { return time_; }
  // Progress through the current state: 0..1, counting loops for a looping state (1.5 is half
  // way through its second run).
  float normalizedTime() const;

  // Moves time on by `seconds` (already scaled); the frame step calls it with the frame time.
  void advance(float seconds);

 protected:
  void onEnable() override;
  void onFrame() override;

 private:
  int find(const std::string& name) const;
  void enter(int index, float normalizedTime);
  void applyLook();
  bool takeTransitions();

  struct Transition {
    std::string from, trigger, to;
  };
  std::vector<UiAnimatorState> states_;
  std::vector<Transition> transitions_;
  std::set<std::string> triggers_;
  int current_ = -1;
  float time_ = 0.0f;
};

}  // namespace engine
