// `pulserun sim`: the bots, scripted input, the event stream, hitches, determinism, and the errors
// that stop a simulation before anything runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "app/game_setup.h"
#include "app/sim_command.h"
#include "support/sim_run.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using test_support::SimRun;

// Each test gets its own temporary folder. sim() and script() use fixed file names in it, so a
// later call in the same test replaces the file of an earlier one: run a script before writing the
// next.
class SimCommandTest : public ::testing::Test {
 protected:
  SimRun sim(std::vector<std::string> args) {
    return test_support::runSim(std::move(args), folder / "events.jsonl");
  }

  // The temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before the path is handed to a run.
  fs::path script(const std::string& text) {
    const fs::path file = folder / "input.jsonl";
    std::ofstream(file) << text;
    return file;
  }

  test_support::TempFolder folder{"pulserun-sim"};
};

// Returns positions in the catalogue rather than songs, because the position is what --song takes
// and what the summary reports as "song". A song needs both the playable mark and audio to be
// listed.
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
  // Without this an empty list would skip the loop and the test would pass having run nothing.
  ASSERT_FALSE(songs.empty());
  for (int song : songs) {
    SCOPED_TRACE("song " + std::to_string(song));
    SimRun r = sim({"--scene", "2", "--song", std::to_string(song), "--autoplay", "perfect"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.summary["result"], "win");
    EXPECT_EQ(r.summary["deaths"], 0);
    EXPECT_EQ(r.summary["song"], song);
    EXPECT_GT(r.summary["score"].get<int>(), 0);
    // How many fevers a run has may differ from song to song, so one is enough. The win and the
    // result must come exactly once, and the count is asserted before the result is indexed.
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
  // All three moments are measured from the death, not from the one before: a death at t = 10 puts
  // the offer at 13, the way out at 16 and the result at 19. The 0.02 s therefore bounds the whole
  // delay and can't add up stage by stage.
  const double died = r.named("death")[0]["t"];
  EXPECT_NEAR(r.named("offer")[0]["t"].get<double>() - died, 3.0, 0.02);
  EXPECT_NEAR(r.named("nothanks_shown")[0]["t"].get<double>() - died, 6.0, 0.02);
  EXPECT_NEAR(r.named("result")[0]["t"].get<double>() - died, 9.0, 0.02);
}

TEST_F(SimCommandTest, HitchesNeverSkipAnArrival) {
  // Collects the ids in stream order, with repeats kept, so comparing two lists shows an arrival
  // that was skipped, doubled or out of turn. Times are left out, since a long frame may shift
  // them.
  auto arrivals = [](const SimRun& r) {
    std::vector<int> ids;
    for (const json& a : r.named("arrival")) ids.push_back(a["idbit"].get<int>());
    return ids;
  };
  // The run without hitches is the reference. It must have arrivals, or two empty lists would
  // compare equal below.
  SimRun smooth = sim({"--scene", "2", "--song", "0", "--autoplay", "perfect"});
  ASSERT_EQ(smooth.status, 0) << smooth.err;
  ASSERT_FALSE(arrivals(smooth).empty());
  // Each value is T:D, a time and a frame length: "12:3" makes one frame at 12 s last 3 s, long
  // enough for several arrivals to fall due within it, while "8:0.05" is only a short stutter.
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
  // sim() takes its arguments by value and moves from that copy, so both runs get the same list.
  // The second run needs no status check of its own, as its summary and events must equal those of
  // the first.
  SimRun a = sim(args);
  SimRun b = sim(args);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.summary, b.summary);
  EXPECT_EQ(a.events, b.events);
  // The seed is reported back, so a run can be repeated from its summary alone.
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
  // The click event alone says that the control was tapped; the start event shows that the tap had
  // its effect.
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
  // The phases are checked one group at a time, so the test accepts any mix of "reset" and
  // "layout" but no third phase.
  std::vector<json> groups = r.named("group");
  ASSERT_GE(groups.size(), 5u);  // five groups stand on the track from the start
  for (const json& g : groups) {
    EXPECT_TRUE(g["phase"] == "reset" || g["phase"] == "layout") << g.dump();
    EXPECT_TRUE(g.contains("idbit") && g.contains("posXStar") && g.contains("_hard")) << g.dump();
  }
  // Every event, whatever its kind, carries a time and a whole frame number, so a reader can order
  // the stream without knowing the kinds.
  for (const json& e : r.events) {
    ASSERT_TRUE(e["t"].is_number() && e["frame"].is_number_integer()) << e.dump();
  }
  EXPECT_FALSE(r.named("prefs").empty());
}

// For a player (./scripts/play without a display) the summary is a sentence; tools keep the JSON.
TEST_F(SimCommandTest, TheSummaryInWordsSaysHowTheRunWent) {
  // The patterns leave open the numbers that tuning may move, such as points, and fix the wording
  // around them. MatchesRegex must match the whole output, so the final newline counts and nothing
  // may follow it. In the last case the time is exact, because --until 20 sets it.
  const struct {
    std::vector<std::string> args;
    std::string sentence;  // a pattern
  } cases[] = {
      {{"--autoplay", "perfect"},
       "Morning Lanes: won with [0-9]+ points and no deaths, the whole song run, in "
       "1:[0-9][0-9] of play\\.\n"},
      {{"--autoplay", "die"},
       "Morning Lanes: game over with 0 points, 0% of the song run, in "
       "0:[0-9][0-9] of play\\.\n"},
      {{"--autoplay", "perfect", "--until", "20"},
       "Morning Lanes: still running with [0-9]+ points, [0-9]+ beats reached, when the "
       "simulation stopped at 0:20\\.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    std::vector<std::string> args = {"--scene", "2", "--song", "0", "--summary", "text"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Calls the command directly, since the check is on the raw text it prints and not on a parsed
    // summary.
    std::ostringstream out, err;
    EXPECT_EQ(pulserun::simCommand(args, out, err), 0) << err.str();
    EXPECT_THAT(out.str(), ::testing::MatchesRegex(c.sentence));
  }
}

TEST_F(SimCommandTest, RefusesBadRequestsBeforeAnythingRuns) {
  fs::path badInput =
      script("{\"t\": 1, \"click\": \"CLickToPlay\"}\n{\"t\": 2, \"touch\": \"up\"}\n");
  fs::path notJson = folder / "broken.json";
  std::ofstream(notJson) << "{\"songs\": [";
  // This catalogue parses, but its only song has no audio. It separates "nothing to play" from
  // "cannot be read", which the missing and the broken file cover.
  fs::path onlyPlaceholders = folder / "placeholders.json";
  std::ofstream(onlyPlaceholders) << R"({"songs": [{"s_Name": "Soon", "typeSong": "Ad",
      "distanceBeat": 0.3, "s_TimeBeat": "1#2#3#4#5"}]})";
  // Each message is looked for as a part of the error text; the ones that end in a newline also
  // pin how the line ends. "-1" and "-5" must be taken as values and fail on their range, though
  // they start with a dash, while a last --step has no value at all.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--scene", "2", "--song", "99"}, "song 99 is not in the catalogue"},
      {{"--scene", "2", "--catalogue", (folder / "missing.json").string()}, "missing.json"},
      {{"--scene", "2", "--catalogue", notJson.string()}, "broken.json:1:"},
      {{"--catalogue", onlyPlaceholders.string()},
       "placeholders.json has no song that can be played; 'pulserun catalogue check "},
      {{"--scene", "2", "--input", badInput.string()}, "line 2"},
      {{"--scene", "2", "--input", (folder / "none.jsonl").string()}, "cannot read the input"},
      // A bad option is one line that echoes the value and points at the help.
      {{"--scene", "2", "--step", "abc"},
       "pulserun sim: --step takes seconds, more than 0 and at most 1 (got \"abc\"); see "
       "'pulserun sim --help'\n"},
      {{"--scene", "2", "--step", "0"},
       "--step takes seconds, more than 0 and at most 1 (got \"0\")"},
      {{"--scene", "2", "--song", "-1"}, "--song takes a catalogue index, 0 or more (got \"-1\")"},
      {{"--scene", "2", "--hitch", "12"}, "--hitch takes T:D, a time and a frame length"},
      {{"--scene", "2", "--autoplay", "brilliant"},
       "--autoplay takes none, perfect, good or die (got \"brilliant\")"},
      {{"--scene", "7"}, "--scene takes a build index, 0 to 5 (got \"7\")"},
      {{"--scene", "2", "--limit", "-5"}, "--limit takes seconds, more than 0 (got \"-5\")"},
      {{"--scene", "2", "--summary", "words"}, "--summary takes json or text (got \"words\")"},
      {{"--scene", "2", "--step"},
       "pulserun sim: --step needs a value: seconds, more than 0 and at most 1; see "
       "'pulserun sim --help'\n"},
      {{"--scene", "2", "--frobnicate"}, "unknown option \"--frobnicate\"; see 'pulserun sim"},
      {{"--scene", "2", "extra"}, "unexpected argument \"extra\"; see 'pulserun sim --help'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SimRun r = sim(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line, not the usage";
    // An empty stream shows that the refusal came before the first event, not partway through a
    // run.
    EXPECT_TRUE(r.events.empty());
  }
}

TEST_F(SimCommandTest, RefusesAScriptedClickNoControlCouldTake) {
  // The song rows' handlers are bound only when the song list starts; the game's scenes are
  // built to find them, so a row handler is known and a typo is not.
  const std::string good =
      "{\"t\": 1, \"click\": \"btnPlayMusicClick\", \"row\": 2}\n"
      "{\"t\": 2, \"click\": \"btnNothankClick\"}\n"
      "# a comment, and a blank line\n"
      "\n";
  struct Case {
    std::string line;
    std::string message;
  } cases[] = {
      {"{\"t\": 3, \"click\": \"btnPlayClik\", \"row\": 3}",
       "input.jsonl: line 5: no control is bound to \"btnPlayClik\" (known: CLickToPlay, "},
      {"{\"t\": 3, \"click\": \"btnPlayClick\", \"row\": 99}",
       "input.jsonl: line 5: no control is bound to \"btnPlayClick\" with row 99 (its rows: 0 to "},
      {"{\"t\": 3, \"click\": \"CLickToPlay\", \"row\": 1}",
       "input.jsonl: line 5: \"CLickToPlay\" is bound to a control of its own, not to song rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SimRun r = sim({"--input", script(good + c.line + "\n").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.events.empty());
  }
  // The good lines pass on their own, so the refusals above are due to the added line. With
  // --until 0 the run stops before the click at t = 1, and lines left unplayed are no error then.
  SimRun ok = sim({"--input", script(good).string(), "--until", "0"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  SimRun refused = sim({"--input", script(good + "{\"click\": \"nope\"}\n").string()});
  // The message for an unknown name lists the known ones. Each is searched with the space before
  // it and the comma after it, so "btnPlayClick" can't be found inside a longer name; the last
  // name in the list has no such comma to match.
  for (const char* known : {"btnPlayMusicClick", "btnLikeClick", "btnPlayClick", "PrivatePolicy",
                            "btnCenterClick", "btnNothankClick", "btnRePlayClick"})
    EXPECT_NE(refused.err.find(std::string(" ") + known + ","), std::string::npos)
        << known << " is not among the known handlers: " << refused.err;
}

TEST_F(SimCommandTest, RefusesThePlaceholderWithoutAudio) {
  // The shipped catalogue's placeholder ("Coming Soon") has no audio: the song list shows it
  // locked, and no run of it can start.
  CatalogueLoad load = pulserun::loadGameCatalogue(pulserun::defaultCataloguePath());
  // If several songs lack audio, the last one is kept. The assertion after the loop must come
  // before the value is used, since reading an empty optional is undefined.
  std::optional<std::size_t> placeholder;
  for (std::size_t i = 0; i < load.data.songs.size(); ++i)
    if (!load.data.songs[i].audio) placeholder = i;
  ASSERT_TRUE(placeholder) << "the shipped catalogue has a placeholder";
  // The entry itself must be free of errors, so that the refusal can only be about the missing
  // audio and not about a malformed song.
  ASSERT_THAT(load.data.songs[*placeholder].errors, ::testing::IsEmpty());
  SimRun r = sim({"--scene", "2", "--song", std::to_string(*placeholder)});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("song " + std::to_string(*placeholder) + " \"" +
                       load.data.songs[*placeholder].s_Name +
                       "\" cannot be played: it is a placeholder without audio"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(r.events.empty());
}

TEST_F(SimCommandTest, ARunWithoutAResultStopsAtTheLimitAndFails) {
  // No bot and no script: nobody taps to play, so the run never ends.
  auto run = [](const std::vector<std::string>& args) {
    // Keeps both streams as text, so that the error can be compared in full and the summary parsed
    // only where it is needed.
    std::ostringstream out, err;
    const int status = pulserun::simCommand(args, out, err);
    return std::tuple{status, out.str(), err.str()};
  };
  const auto [status, out, err] = run({"--scene", "2", "--song", "0", "--limit", "2"});
  // Status 3 is a run that stopped unfinished, apart from 2 for a refused request and 0 for a run
  // that ended as asked.
  EXPECT_EQ(status, 3);
  const json summary = json::parse(out);
  EXPECT_EQ(summary["result"], "running") << "the summary is still printed";
  EXPECT_NEAR(summary["seconds"].get<double>(), 2.0, 1.0 / 60);
  EXPECT_EQ(err,
            "pulserun sim: stopped at the limit of 2 s of simulated time without a result; pass "
            "--until to run longer\n");

  const auto [untilStatus, untilOut, untilErr] =
      run({"--scene", "2", "--song", "0", "--limit", "1", "--until", "2"});
  // The run goes on to 2 s although the limit is 1, and it succeeds without a result because the
  // stopping time was asked for.
  EXPECT_EQ(untilStatus, 0) << "--until overrides the limit: " << untilErr;
  EXPECT_NEAR(json::parse(untilOut)["seconds"].get<double>(), 2.0, 1.0 / 60);

  // A pause never resumed stands the game's time still; the limit counts real game time then.
  const std::string paused = script("{\"t\": 3.0, \"key\": \"pause\"}\n").string();
  // The clock stops near 3 s, so --until 4 is never reached and can't end the run. Both rounds
  // must therefore stop at the limit with status 3 and report about 3 s, not 4 or 5.
  for (const bool withUntil : {false, true}) {
    std::vector<std::string> args = {"--scene", "2",       "--song", "0",       "--autoplay",
                                     "perfect", "--input", paused,   "--limit", "5"};
    if (withUntil) args.insert(args.end(), {"--until", "4"});
    const auto [pausedStatus, pausedOut, pausedErr] = run(args);
    EXPECT_EQ(pausedStatus, 3) << pausedErr;
    EXPECT_NEAR(json::parse(pausedOut)["seconds"].get<double>(), 3.0, 1.0 / 30) << withUntil;
  }

  std::ostringstream help, none;
  ASSERT_EQ(pulserun::simCommand({"--help"}, help, none), 0);
  EXPECT_NE(help.str().find("3600 s"), std::string::npos) << "the default limit is documented";
  EXPECT_NE(help.str().find("3 the run stopped unfinished"), std::string::npos);
}

TEST_F(SimCommandTest, AScriptLeftUnplayedFails) {
  // These two lines come first in every case, which makes the case's own line number 3 in the
  // messages.
  const std::string tapAndWait =
      "{\"t\": 1.0, \"touch\": \"began\", \"x\": 540, \"y\": 900}\n"
      "{\"t\": 1.1, \"touch\": \"ended\", \"x\": 540, \"y\": 900}\n";
  // The status depends on why lines are left: 3 when the run ended or hit the limit before they
  // were played, 0 when --until cut the script short on purpose. An empty message means that no
  // text is expected.
  struct Case {
    std::string name, lastLine;
    std::vector<std::string> extra;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      // The perfect bot wins long before t = 500.
      {"a line after the run ended",
       "{\"t\": 500, \"click\": \"btnHomeClick\"}\n",
       {"--autoplay", "perfect"},
       3,
       "the run ended before line 3 was played"},
      {"with --until the rest of the script is not asked for",
       "{\"t\": 500, \"click\": \"btnHomeClick\"}\n",
       {"--until", "3"},
       0,
       ""},
      // The result panel's home button is never on screen while nobody plays.
      {"a click whose control never shows",
       "{\"click\": \"btnHomeClick\"}\n",
       {"--limit", "5"},
       3,
       "line 3 was still waiting for its moment or its control"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {
        "--scene", "2", "--song", "0", "--input", script(tapAndWait + c.lastLine).string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    SimRun r = sim(args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    // An empty string is found in any text, so searching for it would check nothing.
    if (!c.message.empty()) {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    }
    // Status 3 doesn't suppress the summary: a script left unplayed still tells how far the run
    // came.
    EXPECT_TRUE(r.summary.contains("result")) << c.name << ": the summary is still printed";
  }
}

}  // namespace
