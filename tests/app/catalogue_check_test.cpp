// `pulserun catalogue check`: exit codes, the text and JSON reports, exact beat times in the
// JSON, beats past the end of the audio, the default catalogue, and the shipped (generated)
// catalogue passing the check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/catalogue_check.h"
#include "audio/sndfile_clip_reader.h"
#include "catalogue/beat_time_string.h"
#include "catalogue/catalogue_loader.h"
#include "support/temp_folder.h"

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
namespace fs = std::filesystem;

namespace {

// Runs the catalogue check inside the test process on small catalogues written to a temporary
// folder, and compares its exit code, text and JSON with what is expected. A check exits 0 when
// the catalogue can be played, 1 when its songs fail the check and 2 when the file or the
// arguments cannot be used. The fixture supplies one silent clip and builders for songs, and
// check() gathers a run's code and two streams into this struct. The last two tests turn to the
// shipped catalogue, first in process and then through the built executable.
struct CheckRun {
  int code = -1;
  std::string out;
  std::string err;
};

// The empty path stands for "no default catalogue", so a call without a file is an error here
// instead of falling back to the game's catalogue. Tests of the default call the command directly.
CheckRun check(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CheckRun run;
  run.code = pulserun::catalogueCheckCommand(args, out, err, fs::path());
  run.out = out.str();
  run.err = err.str();
  return run;
}

class CatalogueCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "audio");
    // Ten seconds of silence is all a catalogue needs of its audio.
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open((dir_ / "audio/tone.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // 80000 frames at 8000 Hz make exactly 10 s, and with one channel a frame is one sample. The
    // reported length and the cases of beats past the end rest on this number.
    const std::vector<short> silence(80000, 0);
    sf_writef_short(file, silence.data(), 80000);
    // Closing completes the WAV file, so it has to come before a test has the clip's length read.
    sf_close(file);
  }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // Every call overwrites the same catalogue.json, so a path from an earlier call then leads to
  // the new songs. Finish the checks on one catalogue before writing the next.
  std::string writeSongs(const std::vector<json>& songs) {
    return write("catalogue.json", json{{"songs", songs}}.dump(2));
  }

  // The audio path is relative to the catalogue's own folder. With the default distance of 0.3 s,
  // beats a second apart are all kept.
  static json song(const std::string& name, const std::string& beats, double distance = 0.3) {
    return {{"s_Name", name},
            {"typeSong", "Default"},
            {"distanceBeat", distance},
            {"s_TimeBeat", beats},
            {"audio", "audio/tone.wav"}};
  }
  // Leaving out "audio" on a song of type "Ad" is what makes it a placeholder rather than an
  // error.
  static json placeholder(const std::string& name) {
    return {
        {"s_Name", name}, {"typeSong", "Ad"}, {"distanceBeat", 0.3}, {"s_TimeBeat", "1#2#3#4#5"}};
  }

  // Has to stay above dir_: members are initialised in the order they are declared, and dir_
  // refers to this folder's path.
  test_support::TempFolder folder_;
  const fs::path& dir_ = folder_.path();
};

TEST_F(CatalogueCheck, APlayableCatalogueReportsEachSongAndItsPlaceholdersAndExitsZero) {
  // Of the seven beats, 1.2 comes 0.2 s after 1, under the 0.3 s limit, and is dropped. The six
  // left, 0.5, 1, 2, 3, 3.5 and 4.5, have gaps from 0.50 to 1.00 s. The placeholder does not fail
  // the check, as another song is playable.
  const std::string file =
      writeSongs({song("Night Drive", "0.5#1#1.2#2#3#3.5#4.5"), placeholder("Coming Soon")});
  const CheckRun run = check({file});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.err, IsEmpty());
  EXPECT_EQ(run.out,
            "song 0  Night Drive\n"
            "    unlock      free\n"
            "    audio       tone (10.00 s, 8000 Hz, 1 channel)\n"
            "    beats       6 on the track (7 in the beat map)\n"
            "    dropped     1, closer than 0.3 s to the beat before\n"
            "    fever       after 2 stars, for 5 beats\n"
            "    gaps        0.50 s to 1.00 s between beats\n"
            "    playable\n"
            "song 1  Coming Soon\n"
            "    unlock      locked until a video is watched\n"
            "    audio       none (placeholder)\n"
            "    beats       5 on the track (5 in the beat map)\n"
            "    dropped     0, closer than 0.3 s to the beat before\n"
            "    fever       after 1 star, for 5 beats\n"
            "    gaps        1.00 s to 1.00 s between beats\n"
            "    placeholder, no audio (shown locked, never played)\n"
            "2 songs: 1 playable, 1 placeholder, 0 with errors\n");
}

TEST_F(CatalogueCheck, SongErrorsExitOneAndAreAllListed) {
  // Two faults in one song show that the first does not hide the second. Songs count from 0 and
  // pieces from 1, so this is song 1 and its "x" is piece 3.
  json bad = song("Broken", "1#2#x#4");
  bad["distanceBeat"] = -1;
  const std::string file = writeSongs({song("Fine", "1#2#3#4#5"), bad});

  const CheckRun text = check({file});
  EXPECT_EQ(text.code, 1);
  // One substring spans both lines, so it also fixes their order and that nothing comes between
  // them.
  EXPECT_THAT(text.out, HasSubstr("    error: song 1 \"Broken\": distanceBeat is -1; it must be a "
                                  "number of seconds, 0 or more\n"
                                  "    error: song 1 \"Broken\": piece 3 of s_TimeBeat is \"x\", "
                                  "not a number\n"));
  // The leading line break ties the count to the start of a line; without it "12 songs" would
  // match too.
  EXPECT_THAT(text.out, HasSubstr("\n2 songs: 1 playable, 0 placeholders, 1 with errors\n"));

  const CheckRun asJson = check({file, "--json"});
  EXPECT_EQ(asJson.code, 1);
  const json report = json::parse(asJson.out);
  EXPECT_EQ(report["ok"], false);
  EXPECT_THAT(report["songs"][0]["errors"], IsEmpty());
  EXPECT_EQ(report["songs"][1]["errors"].size(), 2u);

  EXPECT_EQ(check({writeSongs({})}).code, 1) << "a catalogue needs a song";
  // Placeholders are no errors, but the game needs a song it can play.
  const CheckRun placeholders = check({writeSongs({placeholder("Soon"), placeholder("Later")})});
  EXPECT_EQ(placeholders.code, 1);
  EXPECT_THAT(placeholders.out, HasSubstr("2 songs: 0 playable, 2 placeholders, 0 with errors\n"
                                          "error: no song can be played"));
  // "ok" is false although no song has an error of its own: it follows the whole catalogue's
  // result, like the exit code.
  EXPECT_EQ(json::parse(check({writeSongs({placeholder("Soon")}), "--json"}).out)["ok"], false);
}

TEST_F(CatalogueCheck, AFileThatIsNotACatalogueExitsTwo) {
  struct Case {
    std::string file;
    std::string message;
  };
  // The files are written while this array is built, under different names, so they exist together
  // before the loop starts. In bad.json the second line lacks a colon; column 15 is the closing
  // quote of "x", where the unexpected string ends.
  const Case cases[] = {
      {(dir_ / "absent.json").string(), "cannot read " + (dir_ / "absent.json").string()},
      {write("bad.json", "{\"songs\": [\n  {\"s_Name\" \"x\"}]}"), "bad.json:2:15: not valid JSON"},
      {write("list.json", "[]"), "the top level is an array"},
  };
  for (const Case& c : cases) {
    const CheckRun text = check({c.file});
    EXPECT_EQ(text.code, 2) << c.file;
    EXPECT_THAT(text.err, HasSubstr(c.message));
    EXPECT_THAT(text.out, IsEmpty());

    const CheckRun asJson = check({"--json", c.file});
    EXPECT_EQ(asJson.code, 2);
    // Even when the file cannot be used, a JSON caller gets a whole report to parse, with the same
    // two keys.
    EXPECT_EQ(json::parse(asJson.out), json::parse(R"({"ok": false, "songs": []})"));
  }
}

TEST_F(CatalogueCheck, ArgumentsAndHelp) {
  const std::string file = writeSongs({song("A", "1#2#3#4#5")});
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  // The first case needs check()'s empty default to fail. In the last, "--" ends the options and
  // the file after it is still taken.
  const Case cases[] = {
      {{},
       2,
       "pulserun catalogue check: no catalogue file given; see "
       "'pulserun catalogue check --help'\n"},
      {{file, "second.json"},
       2,
       "pulserun catalogue check: unexpected argument \"second.json\" after the catalogue file \"" +
           file + "\"; give one file; see 'pulserun catalogue check --help'\n"},
      {{"--bogus", file},
       2,
       "pulserun catalogue check: unknown option \"--bogus\"; see "
       "'pulserun catalogue check --help'\n"},
      {{"--", file}, 0, ""},
  };
  for (const Case& c : cases) {
    const CheckRun run = check(c.args);
    EXPECT_EQ(run.code, c.code) << ::testing::PrintToString(c.args);
    EXPECT_EQ(run.err, c.err) << "one line that points at the help, not the usage";
  }
  // Only the first element names its type; that gives the list its element type, to which the
  // second converts. The second also shows that a request for help wins over a catalogue file
  // given before it.
  for (const auto& args : {std::vector<std::string>{"--help"}, {file, "-h"}}) {
    const CheckRun help = check(args);
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("usage: pulserun catalogue check"));
    EXPECT_THAT(help.out, HasSubstr("Exit status"));
  }

  std::ostringstream out, err;
  // The fourth argument is the default catalogue, read because the arguments name no file.
  EXPECT_EQ(pulserun::catalogueCheckCommand({"--json"}, out, err, file), 0) << err.str();
  EXPECT_EQ(json::parse(out.str())["songs"][0]["s_Name"], "A") << "the default catalogue is read";

  // Without a default given, the check reads the catalogue the game plays.
  ::setenv("PULSERUN_CATALOGUE", file.c_str(), 1);
  std::ostringstream gameOut, gameErr;
  // Leaving out the fourth argument selects the game's own catalogue, which the environment
  // variable points at `file`. The code is kept and tested later, so that the variable is gone
  // before anything else in this process can see it.
  const int code = pulserun::catalogueCheckCommand({"--json"}, gameOut, gameErr);
  ::unsetenv("PULSERUN_CATALOGUE");
  EXPECT_EQ(code, 0) << gameErr.str();
  EXPECT_EQ(json::parse(gameOut.str())["songs"][0]["s_Name"], "A");
}

TEST_F(CatalogueCheck, ABeatAtOrAfterTheEndOfTheAudioIsAnErrorOfItsSong) {
  struct Case {
    std::string beats;
    std::string error;  // empty: the song is fine
  };
  // The clip is 10 s long and the limit is strict: 9.99 passes and 10 fails. For 12 and 13 only
  // the first is named and the other counted. In the last case 10.1 follows 9.9 by 0.2 s, under
  // the 0.5 s distance set below, so the filter drops it, yet it is reported as piece 6.
  const Case cases[] = {
      {"1#2#3#4#9.99", ""},
      {"1#2#3#4#10", "piece 5 of s_TimeBeat (10 s) is at or after the end of the audio (10 s)"},
      {"1#2#3#4#12#13",
       "piece 5 of s_TimeBeat (12 s) and 1 more are at or after the end of the audio (10 s)"},
      // A late beat the gap filter drops still counts: the map itself runs past the audio.
      {"1#2#3#4#9.9#10.1", "piece 6 of s_TimeBeat (10.1 s) is at or after the end of the audio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beats);
    // The sound song at index 0 keeps the catalogue playable, so an exit code of 1 can come only
    // from "Late", and the error must not be listed under its neighbour.
    const std::string file = writeSongs({song("Other", "1#2#3#4#5"), song("Late", c.beats, 0.5)});
    const CheckRun text = check({file});
    const CheckRun asJson = check({file, "--json"});
    const json report = json::parse(asJson.out);
    if (c.error.empty()) {
      EXPECT_EQ(text.code, 0) << text.out;
      continue;
    }
    EXPECT_EQ(text.code, 1);
    EXPECT_EQ(asJson.code, 1);
    EXPECT_THAT(text.out, HasSubstr("    error: song 1 \"Late\": " + c.error));
    EXPECT_THAT(text.out, Not(HasSubstr("warning"))) << "the error replaces the loader's warning";
    EXPECT_THAT(text.out, HasSubstr("2 songs: 1 playable, 0 placeholders, 1 with errors"));
    EXPECT_EQ(report["ok"], false);
    EXPECT_THAT(report["songs"][0]["errors"], IsEmpty());
    // Stops the test here on a wrong count, because the next line reads the first element.
    ASSERT_EQ(report["songs"][1]["errors"].size(), 1u);
    EXPECT_THAT(report["songs"][1]["errors"][0].get<std::string>(), HasSubstr(c.error));
  }
}

TEST_F(CatalogueCheck, JsonHasTheReportShapeAndExactBeatTimes) {
  // Times whose nearest floats are far from their decimals, and a gap the filter drops; times
  // that large need a song without audio, which has no end to be inside of.
  const std::string beats = "0.1#0.7#0.75#1.0000001#2.3#16777216#3.4e38";
  json exact = song("Exact", beats, 0.1);
  exact.erase("audio");
  exact["typeSong"] = "Ad";
  // "Tone" is needed for the exit code of 0: a catalogue of placeholders alone fails the check.
  const std::string file = writeSongs({exact, song("Tone", "1#2#3#4#5")});
  const CheckRun run = check({file, "--json"});
  ASSERT_EQ(run.code, 0) << run.err;

  const json report = json::parse(run.out);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report.size(), 2u);
  EXPECT_EQ(report["ok"], true);
  ASSERT_EQ(report["songs"].size(), 2u);

  const json& s = report["songs"][0];
  std::set<std::string> keys;
  for (const auto& [key, value] : s.items()) keys.insert(key);
  // The sets must be equal, so adding or renaming a field of the report means changing this list
  // too.
  EXPECT_EQ(keys, (std::set<std::string>{"index", "s_Name", "typeSong", "totalBeat", "beatGod",
                                         "beatOnGod", "BitMusic", "BitDistance", "dropped", "audio",
                                         "clipLength", "playable", "placeholder", "errors"}));
  EXPECT_TRUE(s["audio"].is_null()) << "a placeholder has no audio";
  EXPECT_EQ(s["playable"], false) << "and is never played";
  EXPECT_EQ(s["placeholder"], true);
  EXPECT_EQ(report["songs"][1]["playable"], true);
  EXPECT_EQ(report["songs"][1]["placeholder"], false);
  EXPECT_TRUE(s["clipLength"].is_null());
  EXPECT_EQ(report["songs"][1]["audio"], (dir_ / "audio/tone.wav").string()) << "as resolved";
  EXPECT_EQ(report["songs"][1]["clipLength"], 10.0);
  EXPECT_EQ(s["index"], 0);
  EXPECT_EQ(s["s_Name"], "Exact");
  EXPECT_EQ(s["typeSong"], "Ad");
  EXPECT_EQ(report["songs"][1]["typeSong"], "Default");
  EXPECT_TRUE(s["totalBeat"].is_number_integer());
  // Seven beats less 0.75, which lies 0.05 s after 0.7 and so under the 0.1 s distance.
  EXPECT_EQ(s["totalBeat"], 6);
  EXPECT_EQ(s["beatGod"], 2);
  EXPECT_EQ(s["beatOnGod"], 5);
  EXPECT_EQ(s["dropped"], 1);
  EXPECT_TRUE(s["errors"].is_array());

  // Read as a double, as any JSON reader does, each number narrows back to the same float.
  const std::vector<float> kept = filterBeatTimes(parseBeatTimes(beats), 0.1f);
  const std::vector<float> gaps = beatDistances(kept);
  // Each number is read as JSON and narrowed to float. Comparing bit patterns then asks for the
  // very same float, with no tolerance to hide a difference in the last place.
  auto asFloatBits = [](const json& numbers) {
    std::vector<std::uint32_t> out;
    for (const json& n : numbers) out.push_back(std::bit_cast<std::uint32_t>(n.get<float>()));
    return out;
  };
  auto bitsOf = [](const std::vector<float>& values) {
    std::vector<std::uint32_t> out;
    for (float v : values) out.push_back(std::bit_cast<std::uint32_t>(v));
    return out;
  };
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(asFloatBits(s["BitMusic"]), bitsOf(kept));
  EXPECT_EQ(asFloatBits(s["BitDistance"]), bitsOf(gaps));
  // Printed as the beat map wrote them, not as the float's long double expansion.
  EXPECT_THAT(run.out, HasSubstr("[0.1,0.7,1.0000001,2.3,"));
}

// The song set the build generates (tools/songgen) and the game ships: no song with errors,
// every song but one playable, its beats inside its audio, enough of them for all three soda
// draws to have a range, 60 s to 3 min long, distinct names, a gentle free song 0, two or three
// songs locked behind an ad, and one placeholder without audio, reported as such.
const fs::path kShippedCatalogue = fs::path(PULSERUN_BINARY_DIR) / "assets/catalogue.json";

TEST(ShippedCatalogue, PassesTheCheck) {
  const CheckRun run = check({kShippedCatalogue.string()});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("    placeholder, no audio (shown locked, never played)\n"));

  // Loads the same file again for what the printed report does not give as values. Its reports run
  // parallel to its songs, so one index serves both.
  const CatalogueLoad load = loadCatalogue(kShippedCatalogue, &audio::readClipHeader);
  ASSERT_TRUE(load.ok) << load.error;
  EXPECT_THAT(load.warnings, IsEmpty());
  ASSERT_GE(load.data.songs.size(), 11u);
  EXPECT_EQ(load.data.songs[0].typeSong, TypeSong::Default) << "the first run is free";
  int placeholders = 0;
  int lockedWithAudio = 0;
  std::set<std::string> names;
  for (std::size_t i = 0; i < load.data.songs.size(); ++i) {
    const Song& song = load.data.songs[i];
    SCOPED_TRACE(song.s_Name);
    EXPECT_TRUE(names.insert(song.s_Name).second) << "names are distinct";
    EXPECT_THAT(song.errors, IsEmpty());
    EXPECT_THAT(load.reports[i].warnings, IsEmpty());
    EXPECT_GE(load.reports[i].beats.counts.totalBeat, 36);
    // A song without audio has no length to compare, so the loop leaves it after counting it.
    if (!song.audio) {
      ++placeholders;
      EXPECT_EQ(song.typeSong, TypeSong::Ad);
      continue;
    }
    if (song.typeSong == TypeSong::Ad) ++lockedWithAudio;
    EXPECT_GE(song.audio->length, 60.0);
    EXPECT_LE(song.audio->length, 180.0);
    EXPECT_LT(load.reports[i].beats.bitMusic.back(), song.audio->length);
  }
  EXPECT_EQ(placeholders, 1);
  EXPECT_EQ(load.playableSongs(), load.data.songs.size() - 1);
  // The ": " in front keeps a count such as 10 from matching the end of a longer number such as
  // 110.
  EXPECT_THAT(run.out, HasSubstr(": " + std::to_string(load.playableSongs()) +
                                 " playable, 1 placeholder, 0 with errors\n"));
  EXPECT_GE(lockedWithAudio, 2);
  EXPECT_LE(lockedWithAudio, 3);
}

TEST(PulserunCommand, ChecksTheCatalogueTheGamePlaysByDefault) {
  // The variable is removed for the child process, so a value set in the tester's shell cannot
  // redirect the default. The single quotes keep an executable path with spaces in one piece.
  const std::string command =
      std::string("env -u PULSERUN_CATALOGUE '") + PULSERUN_EXECUTABLE + "' catalogue check --json";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  // Reads until the child closes its output, appending just the n bytes received, as the buffer is
  // not null-terminated.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // Waits for the child and returns a wait status, not an exit code, hence the two macros below.
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  // With exceptions turned off by the last argument, bad output gives a discarded value, and the
  // test can print what was received.
  const json report = json::parse(out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << out;
  EXPECT_EQ(report["ok"], true);
  const CatalogueLoad load = loadCatalogue(kShippedCatalogue, &audio::readClipHeader);
  // Equal sizes tie the executable's default to the shipped catalogue and keep the loop below from
  // passing on an empty list.
  ASSERT_EQ(report["songs"].size(), load.data.songs.size());
  for (const json& song : report["songs"]) {
    SCOPED_TRACE(song["s_Name"].dump());
    EXPECT_EQ(song["placeholder"], song["audio"].is_null());
    EXPECT_EQ(song["playable"], !song["audio"].is_null()) << "the check counts as the game does";
    if (song["audio"].is_null()) {
      EXPECT_TRUE(song["clipLength"].is_null());
      continue;
    }
    EXPECT_TRUE(fs::exists(song["audio"].get<std::string>()));
    EXPECT_GT(song["clipLength"].get<double>(), song["BitMusic"].back().get<double>());
  }
}

}  // namespace
