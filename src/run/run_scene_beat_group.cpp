// The run scene: the pool "array1" of beat groups. A group is the ring the timing ring
// hangs on (child 0), the item carrier (1), the dancers (2) and the end points they walk to (3).
#include <string>
#include <vector>

#include "art/object_parts.h"
#include "engine/animation_player.h"
#include "engine/figure.h"
#include "engine/renderer.h"
#include "engine/world.h"
#include "run/art/figure_clips.h"
#include "run/run_scene.h"
#include "run/run_scene_parts.h"
#include "run/crowd/enemy.h"
#include "run/crowd/reset_enemy.h"
#include "run/track/spawn_object.h"

namespace scenes {

using engine::SceneObject;
using engine::vec3;
using engine::World;

namespace {

// Five groups stand ahead, one is just passed, one is spare; the pool grows if ever needed.
constexpr int kPooledGroups = 7;

// Child 0: the hoop the timing ring closes onto; its child 4 marks a soda beat.
SceneObject& buildRing(World& w, SceneObject& group, const RunArt& look) {
  SceneObject& vong = w.createObject("vong", &group);
  vong.setLocalPosition({0.0f, 0.9f, 0.0f});
  vong.addComponent<engine::MeshRenderer>(look.ringMesh, look.ringMat).castShadows = false;
  for (int i = 0; i < 4; ++i) decoration(w, "ringGlow" + std::to_string(i), vong, false);
  meshObject(w, "sodaMarker", &vong, look.ringMesh, look.sodaRingMat).setActive(false);
  return vong;
}

// Child 1: the item carrier; the active item first, the milestone marker at 3.
SceneObject& buildItemCarrier(World& w, SceneObject& group, const RunArt& look, ResetEnemy& reset) {
  SceneObject& carrier = w.createObject("star", &group);
  SceneObject& sao = meshObject(w, "star", &carrier, look.starMesh, look.starMat);
  sao.setLocalPosition({0.0f, 0.8f, 0.0f});
  // It turns about its upright once a clip.
  sao.addComponent<engine::AnimationPlayer>(
         std::vector<engine::AnimationClip>{{"spin", 1.5f, true}})
      .defaultClip = "spin";
  SceneObject& soda = meshObject(w, "soda", &carrier, look.canMesh, look.canMat);
  soda.setLocalPosition({0.0f, 0.45f, 0.0f});
  soda.setActive(false);
  decoration(w, "shadow", carrier, true);
  SceneObject& milestone = w.createObject("milestone", &carrier);
  milestone.setLocalPosition({0.0f, 2.2f, 0.0f});
  milestone.addComponent<engine::SpriteRenderer>();
  milestone.setActive(false);
  reset.sao = &sao;
  reset.soda = &soda;
  return carrier;
}

// Child 2: the dancers; only the lead dancer shows until a pattern needs more. Each wears a look
// of its own and the run's shirt, and stands in a warm ring (its first child, which goes when it
// falls) that says "keep clear".
void buildDancers(World& w, SceneObject& group, const RunArt& look, ResetEnemy& reset) {
  SceneObject& crowd = w.createObject("dancers", &group);
  for (int i = 0; i < 3; ++i) {
    const auto lookIndex = static_cast<std::size_t>(i % kDancerLooks);
    SceneObject& d = meshObject(w, "dancer" + std::to_string(i), &crowd,
                                look.dancerBodies[lookIndex], look.dancerMat);
    d.setLocalPosition({2.0f * static_cast<float>(i), ResetEnemy::kDancerHeight, 0.0f});
    d.addComponent<engine::AnimationPlayer>(dancerClips()).defaultClip = "Dance";
    d.addComponent<Enemy>();
    d.addComponent<engine::Figure>(look.dancerRigs[lookIndex]);
    SceneObject& ring = meshObject(w, "ring", &d, look.dancerRing, look.dangerMat);
    ring.setLocalPosition({0, 0.9f, 0});
    ring.getComponent<engine::MeshRenderer>()->castShadows = false;
    d.setActive(i == 0);
    reset.enemy.push_back(&d);
  }
}

// Child 3: the end points; their scale sets where the dancers' walk ends.
void buildEndPoints(World& w, SceneObject& group, ResetEnemy& reset) {
  SceneObject& ends = w.createObject("endPoints", &group);
  ends.setLocalScale(vec3(kDancerWalkScale, 1.0f, 1.0f));
  reset.targetMoveLeft = &w.createObject("targetMoveLeft", &ends);
  reset.targetMoveRight = &w.createObject("targetMoveRight", &ends);
}

engine::Prefab beatGroup(std::shared_ptr<const RunArt> look) {
  return {"EnemyGroup", [look](World& w, SceneObject* parent) -> SceneObject& {
            SceneObject& group = w.createObject("EnemyGroup", parent);
            auto& reset = group.addComponent<ResetEnemy>();
            reset.vong = &buildRing(w, group, *look);
            reset.star = &buildItemCarrier(w, group, *look, reset);
            buildDancers(w, group, *look, reset);
            buildEndPoints(w, group, reset);
            reset.ChangeTargetMove(0.4f);
            return group;
          }};
}

}  // namespace

void buildBeatGroupPool(World& w, std::shared_ptr<const RunArt> look) {
  SceneObject& poolHolder = w.createObject("array1");
  w.pools().createPool(SpawnObject::kPool, beatGroup(std::move(look)), kPooledGroups, &poolHolder);
}

}  // namespace scenes
