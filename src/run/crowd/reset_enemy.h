#pragma once
// One beat group: the object the track builder places at a beat's z. It holds the item (a star,
// or on three beats a soda can) on its carrier, the crowd dancers that walk across the runner's
// path on the beat, the hoop the timing ring closes onto, and the milestone marker. The group lays
// itself out relative to the previous group's item, and turns into a line of dancers running at
// the runner in fever. Groups come from the pool "array1" and are reused many times in a run.

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "run/base/track_geometry.h"

namespace Observer {
class EventDispatcher;
}
class ControlMusic;
class SpawnObject;

class ResetEnemy : public engine::Component {
 public:
  // Scene inputs: the run's parts the group hears and uses, and the character a fever line-up
  // turns to.
  Observer::EventDispatcher* bus = nullptr;
  const ControlMusic* beatTrack = nullptr;
  SpawnObject* trackBuilder = nullptr;
  const engine::SceneObject* character = nullptr;
  // The group's own parts. The item carrier's first child is the item it shows: a reset moves the
  // star or the soda can first among its siblings.
  engine::SceneObject* itemCarrier = nullptr;
  engine::SceneObject* starItem = nullptr;
  engine::SceneObject* sodaItem = nullptr;
  engine::SceneObject* milestoneMarker = nullptr;
  engine::SceneObject* ringHolder = nullptr;  // the hoop the timing ring closes onto
  engine::SceneObject* sodaMarker = nullptr;  // on the hoop: this beat carries a soda can
  std::vector<engine::SceneObject*> dancers;  // the lead dancer first
  engine::SceneObject* leftEnd = nullptr;     // where a dancer's walk ends on either side
  engine::SceneObject* rightEnd = nullptr;

  // The patterns a group takes: the plain ones, an item that slides to its lane on the approach,
  // an item that sweeps from side to side without a lead dancer, and a pair of dancers.
  static constexpr int kSlidingItem = 1;
  static constexpr int kSweepingItem = 2;
  static constexpr int kPair = 7;

  void MoveToPlayer(float time);
  void ChangeGodEnemy();
  void ResetDefault();
  void RandomPosition();
  void Revival();
  void RotateEnemy(const engine::SceneObject& target, engine::SceneObject& turning);
  void ChangeTargetMove(float distance);
  void StarMove();
  void SortEnemy();

  // The item the carrier shows.
  engine::SceneObject* activeItem() const { return itemCarrier->child(0); }
  // The pattern: 0, 3, 4 plain, or one of the codes above.
  int pattern() const { return pattern_; }
  bool inFeverLayout() const { return feverLayout_; }
  // The item's lane, in the group's frame; a sliding item reaches it on the approach.
  float itemLane() const { return itemLane_; }
  // Whether the layout stepped the item sideways (beats under half a second apart keep it).
  bool itemMoved() const { return itemMoved_; }
  // The drift back from an edge the next layout makes: 0 none, 1 to the left, 2 to the right.
  int edgeDrift() const { return edgeDrift_; }
  // Where the lead dancer of a sliding item walks to, on either side, in world space.
  engine::vec3 slideEnd(bool right) const { return right ? slideRightEnd_ : slideLeftEnd_; }
  // The dancers' places in the group, as the first start found them.
  const std::vector<engine::vec3>& homePositions() const { return homePositions_; }
  // The lead dancer's x plus two, noted by each fever line-up.
  float lineUpMark() const { return lineUpMark_; }
  // 0 until the first start has run.
  int startCount() const { return startCount_; }

  // Set-ups, for tests.
  void setEdgeDrift(int drift) { edgeDrift_ = drift; }
  void setPattern(int pattern) { pattern_ = pattern; }

  static constexpr float kDancerHeight = scenes::kDancerHeight;

 protected:
  void onEnable() override;
  void onStart() override;

 private:
  engine::Routine walkDancers(float time);
  // RandomPosition's work; RandomPosition reports the result.
  void layOut();
  void reportLayout(const char* phase);

  bool feverLayout_ = false;
  std::vector<engine::vec3> homePositions_;
  std::array<int, 3> sodaBeats_{};
  int pattern_ = 0;
  engine::vec3 slideLeftEnd_{0.0f};
  engine::vec3 slideRightEnd_{0.0f};
  float itemLane_ = 0.0f;
  bool itemMoved_ = false;
  int edgeDrift_ = 0;
  float lineUpMark_ = 0.0f;
  int startCount_ = 0;
};
