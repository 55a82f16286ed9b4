// The run scene: the pool "array1" of beat groups. A group is the hoop the timing ring closes
// onto, the item carrier, the dancers and the end points they walk to.
#include <string>
#include <vector>

#include "art/object_parts.h"
#include "engine/animation_player.h"
#include "engine/figure.h"
#include "engine/renderer.h"
#include "engine/world.h"
#include "run/art/figure_clips.h"
#include "run/crowd/enemy.h"
#include "run/crowd/reset_enemy.h"
#include "run/run_scene.h"
#include "run/run_scene_parts.h"
#include "run/track/spawn_object.h"

namespace scenes {

using engine::SceneObject;
using engine::vec3;
using engine::World;

namespace {

// Five groups stand ahead, one is just passed, one is spare; the pool grows if ever needed.
constexpr int kPooledGroups = 7;

// The hoop the timing ring closes onto, with the marker of a soda beat.
void buildRing(World& w, SceneObject& group, const RunArt& look, ResetEnemy& reset) {
  SceneObject& hoop = w.createObject("vong", &group);
  hoop.setLocalPosition({0.0f, 0.9f, 0.0f});
  hoop.addComponent<engine::MeshRenderer>(look.ringMesh, look.ringMat).castShadows = false;
  for (int i = 0; i < 4; ++i) decoration(w, "ringGlow" + std::to_string(i), hoop, false);
  SceneObject& sodaMarker = meshObject(w, "sodaMarker", &hoop, look.ringMesh, look.sodaRingMat);
  sodaMarker.setActive(false);
  reset.ringHolder = &hoop;
  reset.sodaMarker = &sodaMarker;
}

// The item carrier: the item it shows first (a reset reorders them), its shadow and the
// milestone marker.
void buildItemCarrier(World& w, SceneObject& group, const RunArt& look, ResetEnemy& reset) {
  SceneObject& carrier = w.createObject("star", &group);
  SceneObject& star = meshObject(w, "star", &carrier, look.starMesh, look.starMat);
  star.setLocalPosition({0.0f, 0.8f, 0.0f});
  // It turns about its upright once a clip.
  star.addComponent<engine::AnimationPlayer>(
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
  reset.itemCarrier = &carrier;
  reset.starItem = &star;
  reset.sodaItem = &soda;
  reset.milestoneMarker = &milestone;
}

// The dancers; only the lead dancer shows until a pattern needs more. Each wears a look of its
// own and the run's shirt, and stands in a warm ring that says "keep clear" (it goes when the
// dancer falls).
void buildDancers(World& w, SceneObject& group, const RunArt& look, ResetEnemy& reset,
                  const CrowdLinks& links) {
  SceneObject& crowd = w.createObject("dancers", &group);
  for (int i = 0; i < 3; ++i) {
    const auto lookIndex = static_cast<std::size_t>(i % kDancerLooks);
    SceneObject& body = meshObject(w, "dancer" + std::to_string(i), &crowd,
                                   look.dancerBodies[lookIndex], look.dancerMat);
    body.setLocalPosition({2.0f * static_cast<float>(i), kDancerHeight, 0.0f});
    body.addComponent<engine::AnimationPlayer>(dancerClips()).defaultClip = "Dance";
    auto& dancer = body.addComponent<Enemy>();
    dancer.bus = &links.bus;
    dancer.trackBuilder = &links.trackBuilder;
    dancer.hud = &links.hud;
    dancer.character = &links.character;
    body.addComponent<engine::Figure>(look.dancerRigs[lookIndex]);
    SceneObject& ring = meshObject(w, "ring", &body, look.dancerRing, look.dangerMat);
    ring.setLocalPosition({0, 0.9f, 0});
    ring.getComponent<engine::MeshRenderer>()->castShadows = false;
    dancer.dangerRing = &ring;
    body.setActive(i == 0);
    reset.dancers.push_back(&body);
  }
}

// The end points; their scale sets where the dancers' walk ends.
void buildEndPoints(World& w, SceneObject& group, ResetEnemy& reset) {
  SceneObject& ends = w.createObject("endPoints", &group);
  ends.setLocalScale(vec3(kDancerWalkScale, 1.0f, 1.0f));
  reset.leftEnd = &w.createObject("targetMoveLeft", &ends);
  reset.rightEnd = &w.createObject("targetMoveRight", &ends);
}

engine::Prefab beatGroup(std::shared_ptr<const RunArt> look, const CrowdLinks& links) {
  return {"EnemyGroup", [look, links](World& w, SceneObject* parent) -> SceneObject& {
            SceneObject& group = w.createObject("EnemyGroup", parent);
            auto& reset = group.addComponent<ResetEnemy>();
            reset.bus = &links.bus;
            reset.beatTrack = &links.beatTrack;
            reset.trackBuilder = &links.trackBuilder;
            reset.character = &links.character;
            buildRing(w, group, *look, reset);
            buildItemCarrier(w, group, *look, reset);
            buildDancers(w, group, *look, reset, links);
            buildEndPoints(w, group, reset);
            reset.ChangeTargetMove(0.4f);
            return group;
          }};
}

}  // namespace

void buildBeatGroupPool(World& w, std::shared_ptr<const RunArt> look, const CrowdLinks& links) {
  SceneObject& poolHolder = w.createObject("array1");
  w.pools().createPool(SpawnObject::kPool, beatGroup(std::move(look), links), kPooledGroups,
                       &poolHolder);
}

}  // namespace scenes
