#pragma once
// The run's checkpoint: the runner's place and the music time, taken at the start, at every
// collected star and at the end of every fever, and committed 0.2 s later unless the character
// died meanwhile. A revival returns to the committed one, in step with the music.

#include "engine/routine.h"
#include "engine/transform_math.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine
class ControlMusic;
struct RunState;

class Checkpoint {
 public:
  Checkpoint(engine::Component& host, const RunState& run, const ControlMusic& beatTrack);

  // Takes a checkpoint here and now. `judgedItem` is the item judged at the moment: a revival
  // hides it again when the character died before this checkpoint was committed.
  void take(engine::SceneObject* judgedItem);
  // A revival: the item taken with a checkpoint that never got committed stays taken.
  void hideItemTakenSinceCommit();

  engine::vec3 committedPlace() const { return committedPlace_; }
  float committedTime() const { return committedTime_; }
  engine::vec3 takenPlace() const { return takenPlace_; }
  float takenTime() const { return takenTime_; }
  engine::SceneObject* takenWithItem() const { return takenWithItem_; }

  // Set-up, for tests: a revival returns to `place`.
  void setCommittedPlace(engine::vec3 place) { committedPlace_ = place; }

 private:
  engine::Routine commitSoon();

  engine::Component& host_;
  const RunState& run_;
  const ControlMusic& beatTrack_;
  float takenTime_ = 0.0f;
  engine::vec3 takenPlace_{0.0f};
  engine::SceneObject* takenWithItem_ = nullptr;
  float committedTime_ = 0.0f;
  engine::vec3 committedPlace_{0.0f};
};
