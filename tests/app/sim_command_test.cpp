// `pulserun sim`: the bots, scripted input, the event stream, hitches, determinism, and the errors
// that stop a simulation before anything runs.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_setup.h"
#include "app/sim_command.h"
#include "support/sim_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using test_support::SimRun;

class SimCommandTest : public ::testing::Test {
 protected:
  SimRun sim(std::vector<std::string> args) {
    return test_support::runSim(std::move(args), folder / "events.jsonl");
  }

  fs::path script(const std::string& text) {
    const fs::path file = folder / "input.jsonl";
    std::ofstream(file) << text;
    return file;
  }

  test_support::TempFolder folder{"pulserun-sim"};
};

std::vector<int> playableShippedSongs() {
  CatalogueLoad load = pulserun::loadGameCatalogue(pulserun::defaultCataloguePath());
  std::vector<int> playable;
  for (std::size_t i = 0; i < load.data.songs.size(); ++i)
    if (load.data.songs[i].playable && load.data.songs[i].audio)
      playable.push_back(static_cast<int>(i));
  return playable;
}

TEST_F(SimCommandTest, PerfectBotWinsEveryPlayableShippedSongWithAFeverAndNoDeath) {
  std::vector<int> songs = playableShippedSongs();
  ASSERT_FALSE(songs.empty());
  for (int song : songs) {
    SCOPED_TRACE("song " + std::to_string(song));
    SimRun r = sim({"--scene", "2", "--song", std::to_string(song), "--autoplay", "perfect"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.summary["result"], "win");
    EXPECT_EQ(r.summary["deaths"], 0);
    EXPECT_EQ(r.summary["song"], song);
    EXPECT_GT(r.summary["score"].get<int>(), 0);
    EXPECT_FALSE(r.named("fever_start").empty());
    EXPECT_EQ(r.named("win").size(), 1u);
    ASSERT_EQ(r.named("result").size(), 1u);
    EXPECT_EQ(r.named("result")[0]["fillPersent"], 1.0);
    EXPECT_EQ(r.named("result")[0]["rank"], 3);
    // Every item the bot takes is judged, and never below "Good!".
    for (const json& item : r.named("item"))
      EXPECT_TRUE(item["grade"] == "Perfect!" || item["grade"] == "Good!") << item.dump();
  }
}

TEST_F(SimCommandTest, DieBotDiesAtTheFirstDancerItReaches) {
  SimRun r = sim({"--scene", "2", "--song", "0", "--autoplay", "die"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.summary["result"], "dead");
  EXPECT_EQ(r.summary["deaths"], 1);
  ASSERT_EQ(r.named("death").size(), 1u);
  EXPECT_TRUE(r.named("win").empty());
  // No input: the continue offer runs out (3 s, then 3 s with the way out) into the result.
  ASSERT_EQ(r.named("offer").size(), 1u);
  ASSERT_EQ(r.named("result").size(), 1u);
  const double died = r.named("death")[0]["t"];
  EXPECT_NEAR(r.named("offer")[0]["t"].get<double>() - died, 3.0, 0.02);
  EXPECT_NEAR(r.named("nothanks_shown")[0]["t"].get<double>() - died, 6.0, 0.02);
  EXPECT_NEAR(r.named("result")[0]["t"].get<double>() - died, 9.0, 0.02);
}

TEST_F(SimCommandTest, HitchesNeverSkipAnArrival) {
  auto arrivals = [](const SimRun& r) {
    std::vector<int> ids;
    for (const json& a : r.named("arrival")) ids.push_back(a["idbit"].get<int>());
    return ids;
  };
  SimRun smooth = sim({"--scene", "2", "--song", "0", "--autoplay", "perfect"});
  ASSERT_EQ(smooth.status, 0) << smooth.err;
  ASSERT_FALSE(arrivals(smooth).empty());
  for (const char* hitch : {"10:0.2", "12:3", "8:0.05"}) {
    SCOPED_TRACE(hitch);
    SimRun r = sim({"--scene", "2", "--song", "0", "--autoplay", "perfect", "--hitch", hitch});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.summary["result"], "win");
    EXPECT_EQ(arrivals(r), arrivals(smooth));
  }
}

TEST_F(SimCommandTest, SameSeedAndInputGiveTheSameStream) {
  const std::vector<std::string> args{"--scene",    "2",    "--song", "1",
                                      "--autoplay", "good", "--seed", "42"};
  SimRun a = sim(args);
  SimRun b = sim(args);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.summary, b.summary);
  EXPECT_EQ(a.events, b.events);
  EXPECT_EQ(a.summary["seed"], 42);
}

TEST_F(SimCommandTest, ScriptTapsControlsOnlyWhenAPlayerCould) {
  // No bot: the script's untimed tap waits until the tap-to-play control shows, and a tap on a
  // control the scene does not show is reported as missed.
  fs::path input = script(
      "# a player taps to play, then taps a control that is not on screen\n"
      "{\"click\": \"CLickToPlay\"}\n"
      "{\"t\": 1.0, \"click\": \"btnNothankClick\"}\n");
  SimRun r = sim({"--scene", "2", "--song", "0", "--input", input.string(), "--until", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.named("click").size(), 1u);
  EXPECT_EQ(r.named("click")[0]["handler"], "CLickToPlay");
  ASSERT_EQ(r.named("click_missed").size(), 1u);
  EXPECT_EQ(r.named("click_missed")[0]["handler"], "btnNothankClick");
  EXPECT_EQ(r.named("click_missed")[0]["line"], 3);
  EXPECT_FALSE(r.named("start").empty());
  EXPECT_EQ(r.summary["result"], "running");
  EXPECT_NEAR(r.summary["seconds"].get<double>(), 3.0, 1.0 / 60);
}

TEST_F(SimCommandTest, StreamCarriesTheTrackAndEveryGroupLaidOut) {
  SimRun r = sim({"--scene", "2", "--song", "0", "--autoplay", "perfect", "--until", "4"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.named("scene").size(), 1u);
  EXPECT_EQ(r.named("scene")[0]["index"], 2);
  ASSERT_EQ(r.named("track").size(), 1u);
  for (const char* field : {"totalBeat", "posEnemy", "mocPhanTram", "beatSoda", "beatSoda2",
                            "beatSoda3", "idOption", "idOptionmap"})
    EXPECT_TRUE(r.named("track")[0].contains(field)) << field;
  std::vector<json> groups = r.named("group");
  ASSERT_GE(groups.size(), 5u);  // five groups stand on the track from the start
  for (const json& g : groups) {
    EXPECT_TRUE(g["phase"] == "reset" || g["phase"] == "layout") << g.dump();
    EXPECT_TRUE(g.contains("idbit") && g.contains("posXStar") && g.contains("_hard")) << g.dump();
  }
  for (const json& e : r.events) {
    ASSERT_TRUE(e["t"].is_number() && e["frame"].is_number_integer()) << e.dump();
  }
  EXPECT_FALSE(r.named("prefs").empty());
}

TEST_F(SimCommandTest, RefusesBadRequestsBeforeAnythingRuns) {
  fs::path badInput =
      script("{\"t\": 1, \"click\": \"CLickToPlay\"}\n{\"t\": 2, \"touch\": \"up\"}\n");
  fs::path notJson = folder / "broken.json";
  std::ofstream(notJson) << "{\"songs\": [";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--scene", "2", "--song", "99"}, "song 99 is not in the catalogue"},
      {{"--scene", "2", "--song", "-1"}, "--song takes a catalogue index"},
      {{"--scene", "2", "--catalogue", (folder / "missing.json").string()}, "missing.json"},
      {{"--scene", "2", "--catalogue", notJson.string()}, "broken.json:1:"},
      {{"--scene", "2", "--input", badInput.string()}, "line 2"},
      {{"--scene", "2", "--input", (folder / "none.jsonl").string()}, "cannot read the input"},
      {{"--scene", "2", "--step", "0"}, "--step takes seconds"},
      {{"--scene", "2", "--hitch", "12"}, "--hitch takes T:D"},
      {{"--scene", "2", "--autoplay", "brilliant"}, "--autoplay takes none, perfect"},
      {{"--scene", "7"}, "--scene takes a build index"},
      {{"--scene", "2", "--frobnicate"}, "unknown argument '--frobnicate'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SimRun r = sim(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.events.empty());
  }
}

TEST_F(SimCommandTest, RefusesASongTheCatalogueCheckRejects) {
  CatalogueLoad load = pulserun::loadGameCatalogue(pulserun::defaultCataloguePath());
  for (std::size_t i = 0; i < load.data.songs.size(); ++i) {
    const auto& song = load.data.songs[i];
    if (song.playable && song.audio) continue;
    SimRun r = sim({"--scene", "2", "--song", std::to_string(i)});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot be played"), std::string::npos) << r.err;
    return;
  }
  GTEST_SKIP() << "every shipped song is playable";
}

}  // namespace
