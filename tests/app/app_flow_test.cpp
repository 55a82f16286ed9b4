// The whole application headless, from the boot scene on, driven by bots and scripted taps on
// the controls a player would tap: the first start's tutorial run, the song list of a later start,
// a continue paid for with a video, unlocking songs, and leaving through the exit scene.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_setup.h"
#include "app/sim_command.h"
#include "platform/sqlite_settings_store.h"
#include "support/sim_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using FlowRun = test_support::SimRun;

class AppFlowTest : public ::testing::Test {
 protected:
  FlowRun sim(std::vector<std::string> args, const std::string& script = "") {
    args.insert(args.end(), {"--data-dir", data.string()});
    if (!script.empty()) {
      std::ofstream(folder / "input.jsonl") << script;
      args.insert(args.end(), {"--input", (folder / "input.jsonl").string()});
    }
    return test_support::runSim(std::move(args), folder / "events.jsonl");
  }
  // What the progress store holds now.
  json stored() {
    std::string error;
    auto store = platform::SqliteSettingsStore::open(data, {}, error);
    EXPECT_TRUE(store) << error;
    json j = json::object();
    if (!store) return j;
    for (const engine::SettingEntry& e : store->entries()) {
      if (auto* i = std::get_if<std::int32_t>(&e.value))
        j[e.key] = *i;
      else
        j[e.key] = std::get<std::string>(e.value);
    }
    return j;
  }
  // A first start played to its result, so that later starts open the song list.
  void firstStart() {
    FlowRun r = sim({"--autoplay", "perfect"});
    ASSERT_EQ(r.status, 0) << r.err;
  }

  test_support::TempFolder folder{"pulserun-flow"};
  fs::path data = folder / "data";
};

TEST_F(AppFlowTest, FirstStartPlaysTheTutorialRunAndALaterStartOpensTheSongList) {
  FlowRun first = sim({"--autoplay", "perfect"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.scenes(), (std::vector<int>{0, 2}));
  EXPECT_NEAR(first.named("scene")[1]["t"].get<double>(), 3.0, 0.05);  // the boot's wait
  EXPECT_EQ(first.summary["result"], "win");
  ASSERT_EQ(first.named("result").size(), 1u);

  json keys = stored();
  EXPECT_EQ(keys["firtApp"], 1);
  EXPECT_EQ(keys["musicplay"], 0);
  EXPECT_TRUE(keys.contains("landau"));  // the tutorial ended
  EXPECT_EQ(keys["HigScore0"], first.summary["score"]);
  EXPECT_EQ(keys["rank0"], 3);
  // Every song's unlock type, seeded from the catalogue at the boot.
  EXPECT_TRUE(keys.contains("typeSong0") && keys.contains("typeSong1"));

  // The back key on the song list quits at once.
  FlowRun second = sim({"--until", "20"}, "{\"t\": 4.5, \"key\": \"back\"}\n");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.scenes(), (std::vector<int>{0, 1}));
  ASSERT_EQ(second.named("quit").size(), 1u);
  EXPECT_NEAR(second.named("quit")[0]["t"].get<double>(), 4.5, 0.05);
  EXPECT_EQ(stored()["musicplay"], 0);
}

TEST_F(AppFlowTest, AVideoThatPaysOutContinuesTheRunAndASecondDeathGoesStraightToTheResult) {
  FlowRun r = sim({"--scene", "2", "--song", "0", "--autoplay", "die"},
                  "{\"click\": \"btnContinueClick\"}\n"
                  "{\"click\": \"ClickContinue\"}\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.named("death").size(), 2u);
  EXPECT_EQ(r.named("offer").size(), 1u);
  EXPECT_TRUE(r.has("ad", {{"placement", "rewarded"}, {"ad_event", "rewarded"}}));
  ASSERT_EQ(r.named("continue").size(), 1u);
  ASSERT_EQ(r.named("revival").size(), 1u);
  EXPECT_LT(r.named("continue")[0]["t"].get<double>(), r.named("revival")[0]["t"].get<double>());
  ASSERT_EQ(r.named("result").size(), 1u);
  const double secondDeath = r.named("death")[1]["t"];
  EXPECT_NEAR(r.named("result")[0]["t"].get<double>() - secondDeath, 3.0, 0.05);
  EXPECT_EQ(r.summary["deaths"], 2);
}

TEST_F(AppFlowTest, TheResultUnlocksTheOfferedSongAndPlaysIt) {
  // The first start's tutorial run, lost at once; the offer runs out into the result, which
  // offers the first locked song.
  FlowRun r = sim({"--autoplay", "die", "--until", "40"},
                  "{\"click\": \"btnPlayNewSongClick\"}\n"
                  "{\"click\": \"btnPlayNewSongClick\"}\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.named("result").empty());
  const json result = r.named("result")[0];
  ASSERT_TRUE(result["nextLocked"].get<bool>()) << result.dump();
  const int next = result["nextSong"];
  EXPECT_TRUE(r.has("unlock", {{"song", next}}));
  EXPECT_TRUE(r.has("prefs", {{"key", "typeSong" + std::to_string(next)}, {"value", "Default"}}));
  // The second tap plays it: the run scene loads again with that song.
  EXPECT_EQ(r.scenes(), (std::vector<int>{0, 2, 2}));
  EXPECT_TRUE(r.has("prefs", {{"key", "musicplay"}, {"value", next}}));
}

// The first song of the shipped catalogue that is locked behind a video and can be played.
int firstLockedSong() {
  CatalogueLoad load = pulserun::loadGameCatalogue(pulserun::defaultCataloguePath());
  for (std::size_t i = 0; i < load.data.songs.size(); ++i) {
    const Song& s = load.data.songs[i];
    if (s.typeSong == TypeSong::Ad && s.audio && s.playable) return static_cast<int>(i);
  }
  return -1;
}

TEST_F(AppFlowTest, TheSongListPreviewsLikesUnlocksAndStartsASong) {
  const int locked = firstLockedSong();
  ASSERT_GE(locked, 0) << "the shipped catalogue has no playable song locked behind a video";
  const std::string row = std::to_string(locked);
  firstStart();
  FlowRun r = sim({"--until", "40"},
                  "{\"t\": 4.5, \"click\": \"btnPlayMusicClick\", \"row\": 2}\n"
                  "{\"t\": 5.0, \"click\": \"btnLikeClick\", \"row\": 2}\n"
                  "{\"t\": 5.5, \"click\": \"btnLikeClick\", \"row\": 2}\n"
                  // a drag up the list brings the locked song's row on screen
                  "{\"t\": 5.7, \"touch\": \"began\", \"x\": 540, \"y\": 500}\n"
                  "{\"t\": 5.8, \"touch\": \"moved\", \"x\": 540, \"y\": 800}\n"
                  "{\"t\": 5.9, \"touch\": \"moved\", \"x\": 540, \"y\": 1100}\n"
                  "{\"t\": 5.95, \"touch\": \"ended\", \"x\": 540, \"y\": 1100}\n"
                  "{\"t\": 6.0, \"click\": \"btnPlayClick\", \"row\": " +
                      row +
                      "}\n"
                      "{\"t\": 23.0, \"click\": \"btnPlayClick\", \"row\": " +
                      row + "}\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The auto-preview selects the last song played; the tap on row 2 is reported with that one.
  EXPECT_TRUE(
      r.has("analytics", {{"name", "button_click"}, {"value", "btnPlayMusicClick_idsong_0"}}));
  EXPECT_TRUE(r.has("prefs", {{"key", "Like2"}, {"value", 1}}));
  EXPECT_TRUE(r.has("prefs", {{"key", "Like2"}, {"value", 0}}));
  // The first play tap on the locked song shows a video, whose reward unlocks the song without
  // starting it; the next tap starts it.
  EXPECT_TRUE(r.has("ad", {{"placement", "rewarded"}, {"ad_event", "rewarded"}}));
  EXPECT_TRUE(r.has("prefs", {{"key", "typeSong" + row}, {"value", "Default"}}));
  EXPECT_TRUE(r.has("unlock", {{"song", locked}}));
  ASSERT_EQ(r.scenes(), (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(r.named("scene")[2]["t"].get<double>(), 24.0, 0.05);  // 1 s after the tap
  EXPECT_EQ(stored()["musicplay"], locked);
}

TEST_F(AppFlowTest, TheExitSceneShowsItsInterstitialAndQuits) {
  firstStart();
  // The privacy row sits below the last song: the list is dragged up to it first.
  FlowRun r = sim({},
                  "{\"t\": 4.0, \"touch\": \"began\", \"x\": 540, \"y\": 400}\n"
                  "{\"t\": 4.1, \"touch\": \"moved\", \"x\": 540, \"y\": 1000}\n"
                  "{\"t\": 4.2, \"touch\": \"moved\", \"x\": 540, \"y\": 1600}\n"
                  "{\"t\": 4.3, \"touch\": \"ended\", \"x\": 540, \"y\": 1600}\n"
                  "{\"t\": 4.4, \"touch\": \"began\", \"x\": 540, \"y\": 400}\n"
                  "{\"t\": 4.5, \"touch\": \"moved\", \"x\": 540, \"y\": 1000}\n"
                  "{\"t\": 4.6, \"touch\": \"moved\", \"x\": 540, \"y\": 1600}\n"
                  "{\"t\": 4.7, \"touch\": \"ended\", \"x\": 540, \"y\": 1600}\n"
                  "{\"t\": 5.5, \"click\": \"PrivatePolicy\"}\n"
                  "{\"t\": 6.0, \"click\": \"QuitGame\"}\n");
  ASSERT_EQ(r.named("open_url").size(), 1u) << r.named("click_missed").size();
  EXPECT_EQ(r.named("open_url")[0]["url"].get<std::string>().rfind("https://", 0), 0u);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.scenes(), (std::vector<int>{0, 1, 3}));
  EXPECT_TRUE(r.has("ad", {{"placement", "interstitial"}, {"ad_event", "opened"}}));
  ASSERT_EQ(r.named("quit").size(), 1u);
  EXPECT_NEAR(r.named("quit")[0]["t"].get<double>() - r.named("scene")[2]["t"].get<double>(), 3.0,
              0.05);
}

TEST_F(AppFlowTest, WithNoFillTheGameGoesOnWithoutAds) {
  FlowRun r = sim({"--scene", "2", "--song", "0", "--autoplay", "die", "--ads", "nofill"},
                  "{\"click\": \"btnContinueClick\"}\n{\"click\": \"btnNothankClick\"}\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.has("ad", {{"placement", "rewarded"}, {"ad_event", "failed_to_load"}}));
  EXPECT_TRUE(r.named("continue").empty());
  EXPECT_EQ(r.named("result").size(), 1u);
  EXPECT_EQ(r.summary["result"], "dead");
}

TEST_F(AppFlowTest, AnAnalyticsLogGetsEveryAssembledEvent) {
  const fs::path log = folder / "analytics.jsonl";
  FlowRun r =
      sim({"--scene", "2", "--song", "0", "--autoplay", "die", "--analytics-log", log.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> lines;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  ASSERT_EQ(lines.size(), r.named("analytics").size());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], (json{{"name", "tutorial_start"}, {"value", "start music"}}));
  EXPECT_EQ(sim({"--ads", "sometimes"}).status, 2);
}

}  // namespace
