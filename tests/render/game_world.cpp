/*
 * Sets up a seeded World with its catalogue, persistent objects and scenes, then advances it in
 * fixed frames of 1/60 second while the bot supplies the touches.
 */
#include "game_world.h"

#include <cmath>

#include "app/game_setup.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"

namespace test_support {

GameWorld::GameWorld(int scene, int width, int height) {
  world.screen() = {width, height};
  world.random().reseed(7);
  CatalogueLoad load = pulserun::loadGameCatalogue(pulserun::defaultCataloguePath());
  pulserun::installPersistentObjects(world, std::make_shared<DataSong>(std::move(load.data)));
  pulserun::registerScenes(world);
  PlayerPrefsController::setMusicPlay(0);
  // Set before the first step, so the bot steers from the first frame; no touch from it clears the
  // last one.
  world.beforeFrame = [this](engine::World& w) {
    if (auto touch = bot_.steer(w))
      w.input().setTouches({*touch});
    else
      w.input().clearTouches();
  };
  world.loadSceneNow(scene);
  world.step(1.0 / 60);
}

void GameWorld::seconds(double s) {
  for (long i = 0; i < std::lround(s * 60); ++i) world.step(1.0 / 60);
}

bool GameWorld::tap(const std::string& handler, double within) {
  // Looks before stepping, so a `within` of 0 still gets one try, and 4.0 allows 240 steps.
  for (long i = 0;; ++i) {
    auto buttons = engine::findButtonsBoundTo(world, handler);
    if (!buttons.empty() && buttons[0]->canBeUsed()) {
      buttons[0]->click();
      return true;
    }
    if (i >= std::lround(within * 60)) return false;
    world.step(1.0 / 60);
  }
}

}  // namespace test_support
