#pragma once
// One beat group: the object the track builder places at a beat's z. It holds the item (a star,
// or on three beats a soda can), the crowd dancers that walk across the runner's path on the beat,
// the ring the timing ring hangs on, and the milestone marker. The group lays itself out relative
// to the previous group's item, and turns into a line of dancers running at the runner in fever.
// Groups come from the pool "array1" and are reused many times in a run.
//
// Children the rest of the game relies on: child 1 is the item carrier `star` (its child 0 the
// active item, its child 3 the milestone marker); `vong`'s child 4 is the soda marker.

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"

class ResetEnemy : public engine::Component {
 public:
  bool isGod = false;
  engine::SceneObject* star = nullptr;  // the item carrier
  engine::SceneObject* soda = nullptr;
  engine::SceneObject* sao = nullptr;   // the star item, named "star"
  engine::SceneObject* vong = nullptr;  // the ring
  std::vector<engine::vec3> pos;        // dancers' home positions, taken at the first start
  std::vector<engine::SceneObject*> enemy;
  engine::SceneObject* targetMoveLeft = nullptr;
  engine::SceneObject* targetMoveRight = nullptr;
  int beatSoda = 0;
  int beatSoda2 = 0;
  int beatSoda3 = 0;
  int loai = 0;  // pattern: 0, 3, 4 plain; 1 sliding item; 2 sweeping item; 7 pair
  engine::vec3 left{0.0f};
  engine::vec3 right{0.0f};
  float posXStar = 0.0f;
  bool checkEffect = false;
  int checkDirection = 0;  // drift memory of this object: 0 none, 1 left, 2 right
  std::array<int, 2> random{-1, 1};
  float xEnemy = 0.0f;

  void MoveToPlayer(float time);
  void ChangeGodEnemy();
  void ResetDefault();
  void RandomPosition();
  void Revival();
  void RotateEnemy(engine::SceneObject& target, engine::SceneObject& main);
  void ChangeTargetMove(float distance);
  void StarMove();
  void SortEnemy();

  // 0 until the first start has run.
  int startCount() const { return dem; }

  // The height every dancer stands at in the group's frame.
  static constexpr float kDancerHeight = 0.6959285f;

 protected:
  void onEnable() override;
  void onStart() override;

 private:
  engine::Routine delay(float time);
  // RandomPosition's work; RandomPosition reports the result.
  void layOut();
  void reportLayout(const char* phase);
  int dem = 0;
};
