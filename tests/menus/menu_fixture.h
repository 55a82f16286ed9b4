#pragma once
// A headless game for the menu scenes: the music player with a catalogue and the ad service over
// the local ad network (both alive before any scene loads, as the app makes them), the boot, song
// list and exit scenes, and a stand-in for the run scene. Steps at 60 frames a second; the ad
// network settles at the start of each frame, so ad events land on exact frames.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/song.h"
#include "catalogue/sound_manager.h"
#include "engine/audio.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/world.h"
#include "services/admod_controller.h"
#include "services/local_ad_network.h"
#include "services/send_event_firebase.h"

class MenuTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kRunScene = 2;

  // `songs` songs named "Song 0", "Song 1", ..., each free with a 60 s clip.
  explicit MenuTest(int songs = 10) {
    data = std::make_shared<DataSong>();
    for (int i = 0; i < songs; ++i) {
      Song s;
      s.s_Name = "Song " + std::to_string(i);
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = s.s_Name;
      clip->length = 60.0;
      s.audio = clip;
      data->songs.push_back(s);
    }
  }

  void SetUp() override;
  void TearDown() override { SendEventFirebase::setSink({}); }

  // The ad service over a local network in `mode`; without it the scenes find no ad service.
  void installAds(LocalAdMode mode = LocalAdMode::Fill);
  // Loads a scene and steps its first frame, in which its start steps run.
  void loadScene(int buildIndex) {
    world.loadSceneNow(buildIndex);
    frames(1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  // The one active button bound to `handler` (with `row` when given); fails the test otherwise.
  engine::Button& boundButton(const std::string& handler, std::optional<int> row = std::nullopt);
  // Clicks the first active button bound to `handler` (a row's card and disc both preview).
  void tap(const std::string& handler, std::optional<int> row = std::nullopt);

  // The values of the "button_click" events sent so far.
  std::vector<std::string> buttonClicks() const;
  bool sceneLoaded(int buildIndex) { return world.scenes().activeBuildIndex() == buildIndex; }
  engine::RecordingPlatformServices& platform() {
    return static_cast<engine::RecordingPlatformServices&>(world.platform());
  }

  engine::World world;
  std::shared_ptr<DataSong> data;
  SoundManager* sound = nullptr;
  std::shared_ptr<LocalAdNetwork> network;
  std::vector<AnalyticsEvent> events;
};
