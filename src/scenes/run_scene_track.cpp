// The run scene: the track builder (its feedback effects, the flying star, the
// dancers' shirt textures, the day and night backdrops and the milestone markers) and the ring of
// ground tiles it recycles in front of the runner.
#include <string>
#include <vector>

#include "engine/particle_effect.h"
#include "engine/renderer.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/world.h"
#include "scenes/art.h"
#include "scenes/object_parts.h"
#include "scenes/run_scene.h"
#include "scenes/run_scene_parts.h"
#include "track/spawn_object.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::World;

namespace {

void buildTrackEffects(World& w, SceneObject& builderObject, SpawnObject& builder) {
  builder.fxStar = &effect(w, "fxStar", &builderObject, Color::rgba8(255, 230, 120), 16).object();
  builder.fxStarPerFect =
      &effect(w, "fxStarPerFect", &builderObject, Color::rgba8(255, 200, 40), 28).object();
  builder.fxRing = &effect(w, "fxRing", &builderObject, Color::white(), 1).object();
  builder.fxGodMode = &w.createObject("fxGodMode", &builderObject);
  builder.fxGodMode->setActive(false);
  builder.fxvacham =
      &effect(w, "fxvacham", &builderObject, Color::rgba8(255, 120, 60), 20).object();
}

// A star is copied at every collection; every copy shows the one sprite, painted once per
// process, so that a collection paints and allocates no new disc.
engine::Prefab flyingStar() {
  static const std::shared_ptr<engine::Sprite> sprite =
      art::disc("flyingStar", Color::rgba8(255, 214, 64));
  return {"flyingStar", [](World& w, SceneObject* parent) -> SceneObject& {
            SceneObject& s = w.createObject("flyingStar", parent);
            s.addComponent<engine::UiRect>(engine::vec2(80.0f, 80.0f));
            s.addComponent<engine::Image>(sprite);
            return s;
          }};
}

// The dancers' shirts, the backdrop of each scenery variant by day and by night, and the
// milestone markers at each fifth of the song.
void paintScenery(SpawnObject& builder) {
  const Color shirts[] = {Color::rgba8(80, 170, 255), Color::rgba8(120, 220, 120),
                          Color::rgba8(250, 160, 60), Color::rgba8(190, 120, 255)};
  for (int i = 0; i < 4; ++i)
    builder.texturesEnemy.push_back(art::flat("shirt" + std::to_string(i), shirts[i]));
  const Color days[] = {Color::rgba8(120, 200, 255), Color::rgba8(255, 200, 150),
                        Color::rgba8(170, 240, 200)};
  const Color nights[] = {Color::rgba8(20, 24, 70), Color::rgba8(60, 20, 70),
                          Color::rgba8(10, 50, 60)};
  for (int i = 0; i < 3; ++i) {
    builder.khanDaiNgay.push_back(art::sprite("day" + std::to_string(i), days[i]));
    builder.khanDaiDem.push_back(art::sprite("night" + std::to_string(i), nights[i]));
  }
  for (int i = 0; i < 4; ++i)
    builder.phantram[static_cast<std::size_t>(i)] =
        art::sprite("milestone" + std::to_string((i + 1) * 20), Color::rgba8(255, 255, 255));
}

// The backdrop hangs far ahead of the camera: the day look in front of the night look, which it
// fades over and away from.
void buildBackdrop(World& w, SceneObject& camera, SpawnObject& builder) {
  SceneObject& backdropNight = w.createObject("backdropNight", &camera);
  backdropNight.setLocalPosition({0.0f, 0.0f, 300.0f});
  SceneObject& backdropDay = w.createObject("backdropDay", &camera);
  backdropDay.setLocalPosition({0.0f, 0.0f, 299.0f});
  builder.panelKhanDai[1] = &backdropNight.addComponent<engine::SpriteRenderer>();
  builder.panelKhanDai[0] = &backdropDay.addComponent<engine::SpriteRenderer>();
}

// The textures of a ground tile's playing surface (lane stripes) and surround, one per scenery
// variant; shared by every tile.
struct GroundLooks {
  std::vector<std::shared_ptr<engine::Texture>> san, nen;
  GroundLooks() {
    const Color lanes[][2] = {{Color::rgba8(60, 60, 90), Color::rgba8(80, 80, 120)},
                              {Color::rgba8(90, 50, 80), Color::rgba8(120, 70, 100)},
                              {Color::rgba8(40, 80, 80), Color::rgba8(60, 110, 110)}};
    for (int v = 0; v < 3; ++v) {
      san.push_back(art::stripes("san" + std::to_string(v), lanes[v][0], lanes[v][1], 6));
      nen.push_back(art::flat("nen" + std::to_string(v), lanes[v][0]));
    }
  }
};

// A tile: the playing surface, and as children by index the surround (0), the far-end anchor
// (1) where the tile recycled next is put, and the recycling trigger at its start (2).
SceneObject& buildGroundTile(World& w, SceneObject& groundRoot, int index,
                             const GroundLooks& looks) {
  SceneObject& tile = w.createObject("tile" + std::to_string(index), &groundRoot);
  tile.setPosition({0.0f, 0.0f, static_cast<float>(index - 1) * kGroundTileLength});
  auto& ground = tile.addComponent<Ground>();
  ground.San = &tile.addComponent<engine::MeshRenderer>(
      art::ground(8.0f, kGroundTileLength),
      art::material("san", engine::ShaderKind::Lit, Color::white()));
  SceneObject& surround = w.createObject("surround", &tile);
  ground.Nen = &surround.addComponent<engine::MeshRenderer>(
      art::ground(40.0f, kGroundTileLength),
      art::material("nen", engine::ShaderKind::Lit, Color::white()));
  surround.setLocalPosition({0.0f, -0.05f, 0.0f});
  w.createObject("farEnd", &tile).setLocalPosition({0.0f, 0.0f, kGroundTileLength});
  w.createObject("trigger", &tile).setLocalPosition({0.0f, 0.0f, 0.0f});
  ground.txtSan = looks.san;
  ground.txtNen = looks.nen;
  return tile;
}

}  // namespace

SpawnObject& buildTrackBuilder(World& w, SceneObject& camera, SceneObject& canvas,
                               const RunHud& hud) {
  SceneObject& builderObject = w.createObject("SpawnObject");
  auto& builder = builderObject.addComponent<SpawnObject>();
  buildTrackEffects(w, builderObject, builder);
  builder.txtDiem = &hud.popup;
  builder.starFever = &hud.meterStar;
  builder.posDiem = &hud.flyingStars;
  builder.feverTxt = &hud.feverCaption;
  builder.canvasScaler = canvas.getComponent<engine::Canvas>();
  builder.star = flyingStar();
  paintScenery(builder);
  buildBackdrop(w, camera, builder);
  return builder;
}

void buildGround(World& w, SpawnObject& builder) {
  SceneObject& groundRoot = w.createObject("Ground");
  const GroundLooks looks;
  for (int i = 0; i < kGroundTiles; ++i)
    builder.pooledObjectsGround.push_back(&buildGroundTile(w, groundRoot, i, looks));
}

}  // namespace scenes
