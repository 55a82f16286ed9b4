// The game's real scenes drawn: each shows something (not a blank or a flat colour), the run's
// items stand where their lane puts them, and the same World drawn twice gives the same pixels.
// With PULSERUN_RENDER_PNG_DIR set, each scene is also written there as a 720x1280 PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "boot/boot_scene.h"
#include "engine/camera.h"
#include "exit/exit_scene.h"
#include "game_world.h"
#include "gl_fixture.h"
#include "run/crowd/reset_enemy.h"
#include "run/run_scene.h"
#include "song_list/list_song_scene.h"

namespace {

using test_support::GameWorld;
using test_support::Image;

// Distinct colours, coarsely: a flat or blank frame has one or two.
std::size_t colourCount(const Image& image) {
  std::set<int> seen;
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
    seen.insert((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 |
                (image.pixels[i + 2] >> 4));
  return seen.size();
}

class GameScenes : public test_support::RenderTest {
 protected:
  // Draws the World, and once more at phone size into a PNG when asked.
  Image look(GameWorld& game, const std::string& name) {
    if (std::getenv("PULSERUN_RENDER_PNG_DIR")) {
      const int w = width_, h = height_;
      resize(720, 1280);
      game.world.screen() = {720, 1280};
      game.world.step(1.0 / 60);
      draw(game.world).saveIfAsked(name);
      std::printf("%s: %d draw calls, %d triangles, %.3f ms to build\n", name.c_str(),
                  renderer_.lastFrame().drawCalls, renderer_.lastFrame().triangles,
                  renderer_.lastFrame().buildMilliseconds);
      resize(w, h);
      game.world.screen() = {w, h};
      game.world.step(1.0 / 60);
    }
    return draw(game.world);
  }
};

TEST_F(GameScenes, EveryScreenShowsAPicture) {
  const std::map<int, std::string> screens = {
      {scenes::kBootScene, "boot"}, {scenes::kListSongScene, "list"}, {scenes::kExitScene, "exit"}};
  for (const auto& [index, name] : screens) {
    GameWorld game(index, width_, height_);
    game.seconds(0.5);
    const Image image = look(game, name);
    EXPECT_GT(colourCount(image), 40u) << name << " looks blank";
  }
}

TEST_F(GameScenes, TheRunShowsTheTrackAndItsItemsInTheirLanes) {
  GameWorld game(scenes::kRunScene, width_, height_);
  ASSERT_TRUE(game.tap("CLickToPlay", 4.0));
  game.seconds(3.0);
  const Image image = look(game, "run");
  EXPECT_GT(colourCount(image), 80u);
  EXPECT_EQ(image.pixels, draw(game.world).pixels) << "the same World draws the same pixels";

  // The stars ahead show where the camera projects them: warm and bright against the track.
  engine::Camera* camera = engine::Camera::main(game.world);
  ASSERT_NE(camera, nullptr);
  std::vector<std::pair<float, engine::vec2>> stars;
  for (engine::SceneObject* root : game.world.roots())
    for (ResetEnemy* group : root->getComponentsInChildren<ResetEnemy>()) {
      if (!group->object().activeInHierarchy() || !group->starItem ||
          !group->starItem->activeInHierarchy())
        continue;
      const engine::vec3 p = camera->worldToScreenPoint(group->starItem->position());
      if (p.z > 4.0f && p.z < 40.0f) stars.push_back({p.z, {p.x, p.y}});
    }
  std::sort(stars.begin(), stars.end(), [](auto& a, auto& b) { return a.first < b.first; });
  ASSERT_GE(stars.size(), 2u);
  int warm = 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(3, stars.size()); ++i) {
    const engine::Color c = image.at(stars[i].second);
    warm += c.r > 0.45f && c.g > 0.35f && c.b < 0.7f * c.r;
  }
  EXPECT_GE(warm, 2);
}

}  // namespace
