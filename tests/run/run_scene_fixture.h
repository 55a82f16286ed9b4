#pragma once
// A run scene stepped headless for tests: a 60-beat song at 0.6 s a beat on a virtual clip, the
// run scene loaded, and helpers to tap to play (once the intro flight has landed), step seconds
// and play as a careful player.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/animation_player.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/world.h"
#include "run/controller/checkpoint.h"
#include "run/controller/control_main.h"
#include "run/controller/death_revival_win.h"
#include "run/controller/fever.h"
#include "run/controller/judging.h"
#include "run/current_run.h"
#include "run/flow/result_flow.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/run_scene.h"

namespace test_support {

class RunSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto data = std::make_shared<DataSong>();
    Song s;
    s.s_Name = "steady";
    for (int i = 1; i <= 60; ++i) s.s_TimeBeat += (i > 1 ? "#" : "") + std::to_string(i * 0.6);
    s.distanceBeat = 0.3f;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->length = 40.0;
    s.audio = clip;
    data->songs.push_back(s);
    engine::SceneObject& player = world.createObject("SoundManager");
    auto& sound = player.addComponent<SoundManager>();
    sound.dataSong = data;
    sound.music = &player.addComponent<engine::AudioSource>();
    player.dontDestroyOnLoad();
    beforeLoad(*data);
    world.scenes().registerScene({scenes::kRunScene, "run", scenes::buildRunScene});
    PlayerPrefsController::setMusicPlay(0);
    world.loadSceneNow(scenes::kRunScene);
    world.step(1.0 / 60);
  }
  // Fixtures add songs and services here, before the run scene first loads.
  virtual void beforeLoad(DataSong&) {}
  // Waits for the intro flight to bring in the tap-to-play panel, then taps it.
  void tapToPlay() { ASSERT_TRUE(tap("CLickToPlay", 3.0)) << "the intro flight never landed"; }
  // Waits up to `within` seconds for the control bound to `handler` to show, then taps it.
  bool tap(const std::string& handler, double within = 0.0) {
    for (long i = 0;; ++i) {
      auto buttons = engine::findButtonsBoundTo(world, handler);
      if (!buttons.empty()) {
        buttons[0]->click();
        return true;
      }
      if (i >= std::lround(within * 60)) return false;
      world.step(1.0 / 60);
    }
  }
  void seconds(double s) {
    for (long i = 0; i < std::lround(s * 60); ++i) world.step(1.0 / 60);
  }
  // The run has reached the result flow: the continue offer or the result panel shows.
  bool handedOver() const {
    const ResultFlow& flow = run().resultFlow;
    return flow.continueOffer->activeSelf() || flow.resultPanel->activeSelf();
  }
  // The parts of the run scene loaded now.
  const RunParts& run() const {
    const RunParts* parts = currentRun(world);
    if (!parts) throw std::logic_error("no run scene is loaded");
    return *parts;
  }
  ControlMain& controller() const { return run().controller; }
  engine::World world;
};

// Keeps the character on the judged item's lane, as a careful player would: on the item, or up
// to a unit off it on the side away from the lead dancer.
inline void followItem(ControlMain& main) {
  const Judging& judging = main.judging();
  float x = judging.judgedItemPlace().x;
  if (!judging.judgedDancers().empty()) {
    float dancer = judging.judgedDancers()[0]->position().x;
    if (std::abs(x - dancer) < 2.1f)
      x = dancer > x ? std::max(x - 1.0f, dancer - 2.1f) : std::min(x + 1.0f, dancer + 2.1f);
  }
  main.placeCharacter(x);
}

}  // namespace test_support
