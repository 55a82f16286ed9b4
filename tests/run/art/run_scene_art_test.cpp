// The run scene's art as loaded: figures on the crowd and the runner, the runner in the run's
// shirt, the scenery of the run's variant, art shared between loads, and painted textures that
// keep the names the game reports.
#include <gtest/gtest.h>

#include <set>

#include "engine/animation_player.h"
#include "engine/figure.h"
#include "engine/renderer.h"
#include "run/art/run_textures.h"
#include "run/art/scenery_props.h"
#include "run/controller/control_main.h"
#include "run/crowd/enemy.h"
#include "run/crowd/reset_enemy.h"
#include "run/run_scene_fixture.h"
#include "run/track/spawn_object.h"

namespace {

using test_support::RunSceneTest;

// Tests the run scene's art as it stands after loading, and the painted textures on their own. The
// scene tests take their objects from the fixture's world, usually after a tenth of a second of
// play, and reach the art by object name and component; the texture tests call the art functions
// directly and need no scene. Sets of rigs, meshes and colours drop duplicates, so their sizes
// tell how many different looks were seen. The pool helper gives an empty list when its holder is
// absent, which the crowd test rules out before it loops.
std::vector<engine::SceneObject*> pooledGroups(engine::World& world) {
  engine::SceneObject* holder = world.findByName("array1");
  return holder ? holder->children() : std::vector<engine::SceneObject*>{};
}

// Matches clips by name in one direction: the rig may know more clips than the player lists, but
// must not lack one. The asserts come first because the loop dereferences all they check.
void expectRigKnowsEveryClip(const engine::SceneObject& o) {
  auto* figure = o.getComponent<engine::Figure>();
  auto* player = o.getComponent<engine::AnimationPlayer>();
  ASSERT_NE(figure, nullptr) << o.name();
  ASSERT_NE(player, nullptr) << o.name();
  ASSERT_TRUE(figure->rig) << o.name();
  for (const engine::AnimationClip& clip : player->clips())
    EXPECT_NE(figure->rig->clip(clip.name), nullptr) << o.name() << " " << clip.name;
}

TEST_F(RunSceneTest, TheCrowdAndTheRunnerAreFiguresThatKnowEveryClipTheyPlayAndStarsSpin) {
  seconds(0.1);
  const auto groups = pooledGroups(world);
  ASSERT_FALSE(groups.empty());
  std::set<const engine::FigureRig*> looks;
  for (engine::SceneObject* group : groups) {
    for (engine::SceneObject* dancer : group->getComponent<ResetEnemy>()->dancers) {
      expectRigKnowsEveryClip(*dancer);
      // Rigs are told apart by address, so dancers sharing one count once.
      looks.insert(dancer->getComponent<engine::Figure>()->rig.get());
    }
    // A renderer turns an object whose "spin" clip plays.
    auto* spin = group->child(1)->findChild("star")->getComponent<engine::AnimationPlayer>();
    ASSERT_NE(spin, nullptr);
    // Groups that are inactive in the hierarchy need only have the player; the clip is checked on
    // the active ones.
    if (group->activeInHierarchy()) {
      EXPECT_EQ(spin->currentClipName(), "spin");
    }
  }
  EXPECT_GE(looks.size(), 2u) << "a crowd of one look";
  expectRigKnowsEveryClip(*controller().character);
}

TEST_F(RunSceneTest, TheRunnersFigureWearsTheShirtTextureAndTheShirtDrawsNothingOfItsOwn) {
  seconds(0.1);
  SpawnObject& builder = run().trackBuilder;
  const auto& shirt = builder.shirtTextures[static_cast<std::size_t>(builder.shirtChoice())];
  engine::SceneObject& player = *controller().character;
  EXPECT_EQ(player.getComponent<engine::MeshRenderer>()->sharedMaterial()->mainTexture, shirt);
  auto* shirtRenderer = player.findChild("shirt")->getComponent<engine::MeshRenderer>();
  ASSERT_NE(shirtRenderer, nullptr);
  // The shirt object keeps its renderer but hides it, since the runner's own material already
  // carries the shirt texture.
  EXPECT_FALSE(shirtRenderer->visible);
}

TEST_F(RunSceneTest, EachGroundTileShowsTheSceneryOfTheRunsVariantInTurnsOfLayout) {
  seconds(0.1);
  const int variant = run().trackBuilder.sceneryVariant();
  std::set<const engine::Mesh*> layouts;
  for (const GroundTile& ground : run().trackBuilder.groundTiles()) {
    engine::SceneObject* tile = ground.tile;
    engine::SceneObject* scenery = tile->findChild("scenery");
    ASSERT_NE(scenery, nullptr) << tile->name();
    auto* props = scenery->findChild("props")->getComponent<engine::MeshRenderer>();
    auto* lights = scenery->findChild("lights")->getComponent<engine::MeshRenderer>();
    bool known = false;
    for (int layout = 0; layout < scenes::kSceneryLayouts; ++layout) {
      const scenes::SceneryProps& look = scenes::sceneryProps(variant, layout);
      // Both meshes must come from the same layout: the props of layout 0 with the lights of
      // layout 1 do not count as known. An earlier match is kept through the later turns.
      known = known || (props->mesh == look.solid && lights->mesh == look.lights);
    }
    EXPECT_TRUE(known) << tile->name() << " shows another variant's props";
    layouts.insert(props->mesh.get());
  }
  // Equality means that the tiles between them show every layout, not merely valid ones.
  EXPECT_EQ(layouts.size(), static_cast<std::size_t>(scenes::kSceneryLayouts));
}

TEST_F(RunSceneTest, ALoadAgainSharesTheArtPaintedForTheFirst) {
  // Looks the dancer up anew on each call, because loading the scene again replaces the objects
  // found before.
  auto meshOf = [this] {
    const ResetEnemy& group = *pooledGroups(world)[0]->getComponent<ResetEnemy>();
    return group.dancers[0]->getComponent<engine::MeshRenderer>()->mesh;
  };
  // The copied handle keeps the first mesh alive over the reload, so a newly built mesh could not
  // take its address and pass for it.
  auto dancerMesh = meshOf();
  auto shirts = run().trackBuilder.shirtTextures;
  world.loadSceneNow(scenes::kRunScene);
  world.step(1.0 / 60);
  EXPECT_EQ(meshOf(), dancerMesh);
  EXPECT_EQ(run().trackBuilder.shirtTextures, shirts);
}

TEST(RunTextures, ShirtsAreBrightPrintsEachOfItsOwn) {
  std::set<std::uint32_t> grounds;
  for (int i = 0; i < art::kShirtCount; ++i) {
    auto shirt = art::shirtTexture(i);
    std::set<std::uint32_t> colours;
    shirt->paint();
    // Takes four bytes a pixel and packs the first three into one number, leaving out the fourth:
    // 255, 128, 0 becomes 0xFF8000. The bound on p + 3 skips an incomplete last pixel.
    for (std::size_t p = 0; p + 3 < shirt->pixels.size(); p += 4)
      colours.insert(static_cast<std::uint32_t>(shirt->pixels[p]) << 16 |
                     static_cast<std::uint32_t>(shirt->pixels[p + 1]) << 8 | shirt->pixels[p + 2]);
    EXPECT_GE(colours.size(), 3u) << "shirt " << i << " has no print";
    // One sample, a quarter of the way across and a third along the height, stands for the shirt's
    // ground colour. Two shirts with the same sample would leave the set short.
    engine::Color chest = shirt->pixel(shirt->width / 4, shirt->height / 3);
    grounds.insert(static_cast<std::uint32_t>(chest.r * 255) << 16 |
                   static_cast<std::uint32_t>(chest.g * 255) << 8 |
                   static_cast<std::uint32_t>(chest.b * 255));
  }
  EXPECT_EQ(grounds.size(), static_cast<std::size_t>(art::kShirtCount));
}

// The run reports the milestone banner's name, and picks skies by their place in the list.
TEST(RunTextures, BannersAndSkiesKeepTheNamesTheRunReports) {
  for (int percent : {20, 40, 60, 80})
    EXPECT_EQ(art::milestoneSprite(percent)->name, "milestone" + std::to_string(percent));
  // The suffix counts from zero, so place 0 must give "day0" and "night0".
  for (int v = 0; v < art::kSceneryCount; ++v) {
    EXPECT_EQ(art::skySprite(v, false)->name, "day" + std::to_string(v));
    EXPECT_EQ(art::skySprite(v, true)->name, "night" + std::to_string(v));
  }
}

}  // namespace
