#pragma once
// Hit judging: items ("Perfect!" within 1 unit sideways, "Good!" within 2 for stars) and dancers
// (a touch kills unless a shield absorbs it; in fever they are knocked over). Judging is by
// distance on the track: a window of 1 unit lasts 1/15 s at the runner's speed.

#include <vector>

#include "engine/transform_math.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine
class CharacterLooks;
class Checkpoint;
class RunEffects;
class SpawnObject;
class UIGamePlayController;
struct RunState;

class Judging {
 public:
  // The judging windows, in world units between the character and an item or a dancer: along the
  // track and across it. Every bound is strict but the items' across, which includes its bound.
  static constexpr float kItemWindowZ = 1.0f;    // along < 1
  static constexpr float kPerfectX = 1.0f;       // across <= 1: "Perfect!"
  static constexpr float kGoodX = 2.0f;          // across <= 2: "Good!", stars only
  static constexpr float kDancerWindowZ = 1.0f;  // along < 1 and
  static constexpr float kDancerWindowX = 2.0f;  // across < 2: a dancer trips the character
  static constexpr float kFeverWindowZ = 1.5f;   // a dancer in fever layout is knocked over
  static constexpr float kFeverWindowX = 2.5f;   // within 1.5 by 2.5

  Judging(engine::Component& host, RunState& run, SpawnObject& trackBuilder,
          UIGamePlayController& hud, Checkpoint& checkpoint, CharacterLooks& looks,
          RunEffects& effects, engine::SceneObject* character);

  // The group in front becomes the judged one: its dancers and its item. The first group is made
  // the judged one twice (when the track is laid and at the first arrival), and its item counts
  // once.
  void AddObjectInCheckCollision();
  void RemoveObjectInCheckCollision();
  // One frame's judging of the judged item, while there is one to take.
  void judgeItem();
  // One frame's judging of the judged dancers; true when one tripped the character, which the
  // run controller then lets die.
  bool judgeDancers();

  // What is judged now: the item (none once taken), where it stood when its group became the
  // judged one, whether it is a star, the group's pattern and its dancers still judged.
  engine::SceneObject* judgedItem() const { return judgedItem_; }
  engine::vec3 judgedItemPlace() const { return judgedItemPlace_; }
  bool judgedItemIsStar() const { return judgedItemIsStar_; }
  int judgedPattern() const { return judgedPattern_; }
  const std::vector<engine::SceneObject*>& judgedDancers() const { return judgedDancers_; }
  // A soda can's shield holds: the next dancer touched is knocked away instead.
  bool shielded() const { return shielded_; }

  // Set-ups, for tests.
  void setJudgedItemPlace(engine::vec3 place) { judgedItemPlace_ = place; }
  void setJudgedPattern(int pattern) { judgedPattern_ = pattern; }
  void setShielded(bool shielded) { shielded_ = shielded; }

 private:
  // The item's burst where it was, a vibration and the star that flies to the meter.
  void collectEffect(engine::SceneObject* burst, engine::SceneObject& item);
  engine::vec3 characterPlace() const;

  engine::Component& host_;
  RunState& run_;
  SpawnObject& trackBuilder_;
  UIGamePlayController& hud_;
  Checkpoint& checkpoint_;
  CharacterLooks& looks_;
  RunEffects& effects_;
  engine::SceneObject* character_ = nullptr;

  std::vector<engine::SceneObject*> judgedDancers_;
  int judgedPattern_ = 0;
  engine::SceneObject* judgedItem_ = nullptr;
  engine::vec3 judgedItemPlace_{0.0f};
  bool judgedItemIsStar_ = false;
  bool shielded_ = false;
  engine::SceneObject* judgedGroup_ = nullptr;
  engine::SceneObject* collectedItem_ = nullptr;
};
