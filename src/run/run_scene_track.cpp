// The run scene: the track builder (its feedback effects, the flying star, the
// dancers' shirt textures, the day and night backdrops and the milestone markers) and the ring of
// ground tiles it recycles in front of the runner.
#include <string>
#include <vector>

#include "art/art.h"
#include "art/object_parts.h"
#include "art/palette.h"
#include "engine/particle_effect.h"
#include "engine/renderer.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/world.h"
#include "run/art/scenery_props.h"
#include "run/art/scenery_variant.h"
#include "run/run_scene.h"
#include "run/run_scene_parts.h"
#include "run/track/ground.h"
#include "run/track/spawn_object.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::World;

namespace {

// A burst of `count` sparks in `colour` flung every way, falling as they fade.
engine::ParticleEffect& burst(World& w, const std::string& name, SceneObject& parent, Color colour,
                              int count, float speed, float size,
                              std::shared_ptr<engine::Material> look = nullptr) {
  engine::ParticleEffect& fx = effect(w, name, &parent, colour, count);
  fx.startSpeed = speed;
  fx.startSize = size;
  fx.startLifetime = 0.55f;
  fx.spreadAngle = 180.0f;
  fx.gravity = {0.0f, -7.0f, 0.0f};
  fx.endSizeFactor = 0.35f;
  if (look) particleLook(fx, std::move(look));
  return fx;
}

void buildTrackEffects(World& w, SceneObject& builderObject, SpawnObject& builder) {
  const RunArt& look = *runArt();
  builder.starBurst =
      &burst(w, "fxStar", builderObject, palette::kStar, 14, 4.0f, 0.3f, look.sparkleMat).object();
  builder.perfectBurst =
      &burst(w, "fxStarPerFect", builderObject, palette::kPerfect, 20, 6.0f, 0.36f, look.sparkleMat)
           .object();
  // The timing ring: one ring that closes in on its hoop over the time left to the beat.
  engine::ParticleEffect& ring = effect(w, "fxRing", &builderObject, palette::kRing, 1);
  ring.startSpeed = 0.0f;
  ring.startSize = 4.2f;
  ring.endSizeFactor = 0.43f;
  ring.endAlpha = 1.0f;
  particleLook(ring, look.ringParticleMat);
  builder.timingRing = &ring.object();
  builder.runEffect = &w.createObject("fxGodMode", &builderObject);
  builder.runEffect->setActive(false);
  builder.knockBurst =
      &burst(w, "fxvacham", builderObject, palette::kKnock, 16, 5.0f, 0.32f).object();
}

// A star is copied at every collection; every copy shows the one sprite, painted once per
// process, so that a collection paints and allocates no new star.
engine::Prefab flyingStar() {
  static const std::shared_ptr<engine::Sprite> sprite =
      art::starIcon("flyingStar", palette::kStar, 80, palette::kGoldLight);
  return {"flyingStar", [](World& w, SceneObject* parent) -> SceneObject& {
            SceneObject& star = w.createObject("flyingStar", parent);
            star.addComponent<engine::UiRect>(engine::vec2(80.0f, 80.0f));
            star.addComponent<engine::Image>(sprite);
            return star;
          }};
}

// The dancers' shirts, the backdrop of each scenery variant by day and by night, and the
// milestone markers at each fifth of the song.
void paintScenery(SpawnObject& builder, const RunArt& look) {
  builder.shirtTextures = look.shirts;
  builder.daySkies = look.daySkies;
  builder.nightSkies = look.nightSkies;
  builder.milestoneSprites = look.milestones;
}

// The backdrop hangs far ahead of the camera: the day look in front of the night look, which it
// fades over and away from.
void buildBackdrop(World& w, SceneObject& camera, SpawnObject& builder) {
  SceneObject& backdropNight = w.createObject("backdropNight", &camera);
  backdropNight.setLocalPosition({0.0f, 0.0f, 300.0f});
  SceneObject& backdropDay = w.createObject("backdropDay", &camera);
  backdropDay.setLocalPosition({0.0f, 0.0f, 299.0f});
  builder.nightBackdrop = &backdropNight.addComponent<engine::SpriteRenderer>();
  builder.dayBackdrop = &backdropDay.addComponent<engine::SpriteRenderer>();
  builder.nightBackdrop->sortingOrder = -20;
  builder.dayBackdrop->sortingOrder = -19;
}

// The props beside a tile, which show the run's scenery variant once it is picked.
void buildScenery(World& w, SceneObject& tile, int index, const RunArt& look,
                  const SpawnObject& builder) {
  SceneObject& holder = w.createObject("scenery", &tile);
  auto& scenery = holder.addComponent<SceneryVariant>();
  scenery.trackBuilder = &builder;
  scenery.layout = index % kSceneryLayouts;
  scenery.props =
      meshObject(w, "props", &holder, nullptr, look.propsMat).getComponent<engine::MeshRenderer>();
  scenery.lights = meshObject(w, "lights", &holder, nullptr, look.propLightsMat)
                       .getComponent<engine::MeshRenderer>();
  scenery.lights->castShadows = false;
}

// A tile: the playing surface with its surround, the far-end anchor where the tile recycled next
// is put, the recycling trigger at its start, and the props beside it.
GroundTile buildGroundTile(World& w, SceneObject& groundRoot, int index, const RunArt& look,
                           const SpawnObject& builder) {
  SceneObject& tile = w.createObject("tile" + std::to_string(index), &groundRoot);
  tile.setPosition({0.0f, 0.0f, static_cast<float>(index - 1) * kGroundTileLength});
  auto& ground = tile.addComponent<Ground>();
  ground.trackBuilder = &builder;
  ground.surface = &tile.addComponent<engine::MeshRenderer>(look.trackMesh, look.groundMat);
  ground.surface->castShadows = false;
  SceneObject& surround = w.createObject("surround", &tile);
  ground.surround = &surround.addComponent<engine::MeshRenderer>(look.vergeMesh, look.groundMat);
  ground.surround->castShadows = false;
  surround.setLocalPosition({0.0f, -0.05f, 0.0f});
  SceneObject& farEnd = w.createObject("farEnd", &tile);
  farEnd.setLocalPosition({0.0f, 0.0f, kGroundTileLength});
  SceneObject& trigger = w.createObject("trigger", &tile);
  trigger.setLocalPosition({0.0f, 0.0f, 0.0f});
  ground.surfaceTextures = look.tracks;
  ground.surroundTextures = look.verges;
  buildScenery(w, tile, index, look, builder);
  return {&tile, &farEnd, &trigger};
}

}  // namespace

SpawnObject& buildTrackBuilder(World& w, SceneObject& camera, SceneObject& canvas,
                               const RunHud& hud) {
  SceneObject& builderObject = w.createObject("SpawnObject");
  auto& builder = builderObject.addComponent<SpawnObject>();
  buildTrackEffects(w, builderObject, builder);
  builder.pointPopup = &hud.popup;
  builder.pointPopupText = &hud.popupText;
  builder.meterStar = &hud.meterStar;
  builder.meterBurst = &hud.meterBurst;
  builder.flyingStarsParent = &hud.flyingStars;
  builder.feverCaption = &hud.feverCaption;
  builder.canvas = canvas.getComponent<engine::Canvas>();
  builder.flyingStar = flyingStar();
  paintScenery(builder, *runArt());
  buildBackdrop(w, camera, builder);
  return builder;
}

void buildGround(World& w, SpawnObject& builder) {
  SceneObject& groundRoot = w.createObject("Ground");
  for (int i = 0; i < kGroundTiles; ++i)
    builder.addGroundTile(buildGroundTile(w, groundRoot, i, *runArt(), builder));
}

}  // namespace scenes
