// The simulation's own rules: a frame longer than a step is split, a run that cannot end stops at
// the limit and says so, and a bot never hammers a control that does nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_setup.h"
#include "app/simulation.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/settings_store.h"
#include "run/art/run_textures.h"
#include "run/run_scene.h"
#include "song_list/list_song_scene.h"

namespace {

using pulserun::Autoplay;
using pulserun::SimOptions;
using pulserun::SimResult;
using pulserun::Simulation;

// Song 0 cannot be played (refused by the catalogue's checks); song 1 is a short song on the
// virtual clock.
std::shared_ptr<DataSong> placeholderThenSong() {
  auto data = std::make_shared<DataSong>();
  Song refused;
  refused.s_Name = "Refused";
  refused.s_TimeBeat = "1#2#3";
  refused.playable = false;
  refused.errors.push_back("song 0 \"Refused\": only 3 beats are kept; a run needs at least 5");
  data->songs.push_back(refused);
  Song song;
  song.s_Name = "Short";
  song.distanceBeat = 0.3f;
  for (int i = 0; i < 12; ++i) song.s_TimeBeat += (i ? "#" : "") + std::to_string(2 + i);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->length = 20.0;
  song.audio = clip;
  data->songs.push_back(song);
  return data;
}

struct Played {
  SimResult result;
  std::string events;
};

Played play(const SimOptions& o, std::shared_ptr<DataSong> songs,
            engine::SettingsStore* store = nullptr,
            std::deque<pulserun::ScriptedAction> script = {}) {
  std::ostringstream events;
  Simulation sim(o, &events);
  Played p{sim.run(std::move(songs), store, std::move(script)), ""};
  p.events = events.str();
  return p;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Simulation, LongFramesAreSplitSoThePerfectBotStillWins) {
  CatalogueLoad load = pulserun::loadGameCatalogue(pulserun::defaultCataloguePath());
  ASSERT_TRUE(load.ok) << load.error;
  auto songs = std::make_shared<DataSong>(std::move(load.data));
  SimOptions smooth;
  smooth.scene = scenes::kRunScene;
  smooth.song = 0;
  smooth.autoplay = Autoplay::Perfect;
  smooth.bot = true;
  const SimResult reference = play(smooth, songs).result;
  ASSERT_EQ(reference.summary["result"], "win");
  for (double step : {0.1, 0.25, 1.0}) {
    SCOPED_TRACE(step);
    SimOptions o = smooth;
    o.step = step;
    SimResult r = play(o, songs).result;
    EXPECT_EQ(r.summary["result"], "win");
    EXPECT_EQ(r.summary["deaths"], 0);
    EXPECT_EQ(r.summary["arrivals"], reference.summary["arrivals"]);
    EXPECT_EQ(r.summary["score"], reference.summary["score"]);
  }
}

TEST(Simulation, ARunThatCannotEndStopsAtTheLimitAndSaysSo) {
  SimOptions o;  // no bot and no script: nobody ever taps to play
  o.scene = scenes::kRunScene;
  o.song = 1;
  o.limit = 30.0;
  Played p = play(o, placeholderThenSong());
  EXPECT_TRUE(p.result.reachedLimit);
  EXPECT_EQ(p.result.summary["result"], "running");
  EXPECT_NEAR(p.result.summary["seconds"].get<double>(), 30.0, 0.02);
  EXPECT_EQ(count(p.events, "\"event\":\"limit\""), 1);

  o.until = 10.0;  // --until replaces the limit
  o.limit = 5.0;
  p = play(o, placeholderThenSong());
  EXPECT_FALSE(p.result.reachedLimit);
  EXPECT_NEAR(p.result.summary["seconds"].get<double>(), 10.0, 0.02);
}

TEST(Simulation, TellsWhichScriptLineTheRunEndedBefore) {
  SimOptions o;
  o.scene = scenes::kRunScene;
  o.song = 1;
  o.autoplay = Autoplay::Perfect;
  o.bot = true;
  std::istringstream text(
      "{\"t\": 1.0, \"touch\": \"began\", \"x\": 540, \"y\": 900}\n"
      "{\"t\": 1.1, \"touch\": \"ended\", \"x\": 540, \"y\": 900}\n"
      "{\"t\": 500, \"click\": \"btnHomeClick\"}\n");
  auto parsed = pulserun::parseInputScript(text);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  Played p =
      play(o, placeholderThenSong(), nullptr, {parsed.actions.begin(), parsed.actions.end()});
  EXPECT_EQ(p.result.summary["result"], "win");
  ASSERT_TRUE(p.result.unplayedLine.has_value());
  EXPECT_EQ(*p.result.unplayedLine, 3);
}

TEST(Simulation, ABotTapsAPlayControlThatDoesNothingOnlyOnce) {
  // The song list's centre button plays the stored song, here one that cannot be played.
  engine::MemorySettingsStore store;
  store.setInt(prefs_key::kMusicPlay, 0);
  SimOptions o;
  o.scene = scenes::kListSongScene;
  o.autoplay = Autoplay::Perfect;
  o.bot = true;
  o.limit = 20.0;
  Played p = play(o, placeholderThenSong(), &store);
  EXPECT_TRUE(p.result.reachedLimit);
  EXPECT_EQ(count(p.events, "\"handler\":\"btnCenterClick\""), 1);
  EXPECT_EQ(count(p.events, "\"event\":\"scene\""), 1);  // the run never loaded
}

}  // namespace

// The simulator draws nothing, so it paints no texture: the run's art is left to be painted when
// a renderer first asks for it (the window paints the same pixels, on its first frame).
TEST(Simulation, PaintsNoTextureItNeverDraws) {
  SimOptions o;
  o.scene = scenes::kRunScene;
  o.song = 1;
  o.autoplay = Autoplay::Perfect;
  o.until = 8.0;
  // The run's own textures (made once and shared by every run), taken before it starts.
  const std::shared_ptr<engine::Texture> art[] = {art::shirtTexture(0), art::trackTexture(0),
                                                  art::skySprite(0, false)->texture};
  play(o, placeholderThenSong());
  for (const std::shared_ptr<engine::Texture>& texture : art) {
    SCOPED_TRACE(texture->name);
    EXPECT_TRUE(texture->painter) << "still to be painted";
    EXPECT_TRUE(texture->pixels.empty());
  }
  // Asked for its pixels, it paints them then.
  EXPECT_NE(art::shirtTexture(0)->pixel(32, 32).a, 0.0f);
  EXPECT_FALSE(art::shirtTexture(0)->painter);
}
