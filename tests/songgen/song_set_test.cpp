// Whole sets: a generated catalogue passes the game's catalogue check, and the labelled test
// material's labels agree with the sound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/catalogue_check.h"
#include "songgen/audio_file.h"
#include "songgen/mixer.h"
#include "songgen/song_render.h"
#include "songgen/song_set.h"
#include "songgen/testset.h"
#include "songgen_fixtures.h"
#include "support/temp_folder.h"

using nlohmann::json;
using ::testing::IsEmpty;
using namespace songgen;
namespace fs = std::filesystem;

namespace {

// Checks generated songs against what is written about them. One test writes a three-song set into
// a temporary folder, runs the catalogue check on it in the same process, and compares the report
// with the definitions and the writer's result. The label tests pick a built-in test piece, give
// it a shorter structure, compose and mix it, then measure energy in the sound at the positions
// the composition or its labels name.
json readJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

TEST(SongSet, AGeneratedCataloguePassesTheCatalogueCheck) {
  test_support::TempFolder folder("songgen-set");
  std::vector<SongDefinition> songs = {
      songgen_test::shortSong("disco", 116, "intro:4 verse:4 chorus:4 outro:4", 1, 0, "first"),
      songgen_test::shortSong("chiptune", 164, "intro:4 drop:8 outro:4", 2, 0, "second"),
      songgen_test::shortSong("dnb", 176, "intro:4 verse:8", 3, 0, "later"),
  };
  songs[1].name = "Second";
  songs[1].typeSong = "Ad";
  songs[2].name = "Later";
  songs[2].typeSong = "Ad";
  songs[2].file.clear();  // a placeholder: a beat map, no audio

  const SongSetResult result = writeSongSet(songs, folder.path(), 2);
  ASSERT_THAT(result.errors, IsEmpty());
  EXPECT_TRUE(fs::exists(folder / "audio/first.ogg"));
  EXPECT_TRUE(fs::exists(folder / "audio/second.ogg"));
  EXPECT_FALSE(fs::exists(folder / "audio/later.ogg"));

  std::ostringstream out, err;
  // The report is parsed from `out` alone, so messages go to a separate stream; both are printed
  // if the check fails.
  const int code =
      pulserun::catalogueCheckCommand({(folder / "catalogue.json").string(), "--json"}, out, err);
  ASSERT_EQ(code, 0) << out.str() << err.str();
  const json report = json::parse(out.str());
  ASSERT_EQ(report["songs"].size(), 3u);
  // Songs are matched by index, so the set's order has to survive both the writing and the check.
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const json& s = report["songs"][i];
    EXPECT_EQ(s["s_Name"], songs[i].name);
    EXPECT_EQ(s["typeSong"], songs[i].typeSong);
    EXPECT_EQ(s["totalBeat"].get<std::size_t>(), result.songs[i].kept);
    if (songs[i].placeholder()) {
      EXPECT_TRUE(s["audio"].is_null());
    } else {
      EXPECT_NEAR(s["clipLength"].get<double>(), result.songs[i].seconds, 1e-4);
    }
  }
  const json catalogue = readJson(folder / "catalogue.json");
  EXPECT_EQ(catalogue["songs"][0]["audio"], "audio/first.ogg");
  // Comparing the dumped text catches a float widened to double, which would print as
  // 0.30000001192092896.
  EXPECT_EQ(catalogue["songs"][0]["distanceBeat"].dump(), "0.3") << "written as the float reads";
  EXPECT_TRUE(catalogue["songs"][2]["audio"].is_null());
  EXPECT_EQ(catalogue["songs"][2]["name_bin"], "later");
  EXPECT_EQ(catalogue["songs"][1]["bpm"], 164) << "the tempo the song is composed at";
}

TEST(TestSet, LabelsAgreeWithTheKicksInTheSound) {
  // The tempo step piece, shortened: 100 BPM, then 130 from bar 12.
  TestPiece piece;
  // If no piece has this file name, `piece` stays default and the assertion below ends the test
  // before anything is composed.
  for (const TestPiece& p : testPieces()) {
    if (p.file == "tempo_step") piece = p;
  }
  ASSERT_EQ(piece.file, "tempo_step");
  std::string error;
  // Replaced before composing, so labels and sound share the short form. Intro and verse fill bars
  // 0 to 11, which puts the tempo step on the first chorus bar, beat 48.
  piece.song.structure = parseStructure("intro:4 verse:8 chorus:4", error);
  const Composition c = compose(piece.song);
  const json labels = json::parse(testLabels(piece, c));
  StereoBuffer sound = mixSong(c);
  float peak = 0.0f;
  auto decoded = decodeAudio(encodeWithoutClipping(sound, 1, peak));
  ASSERT_TRUE(std::holds_alternative<StereoBuffer>(decoded));
  const StereoBuffer& heard = std::get<StereoBuffer>(decoded);

  EXPECT_EQ(labels["sampleRate"], kSampleRate);
  EXPECT_EQ(labels["frames"].get<std::size_t>(), heard.frames());
  const auto beats = labels["beatSamples"].get<std::vector<std::int64_t>>();
  ASSERT_GT(beats.size(), 60u);
  EXPECT_EQ(beats[1] - beats[0], 26460) << "0.6 s at 100 BPM";
  // 44100 * 60 / 130 is 20353.85, which rounds to 20354; beat 48 itself falls on a whole sample,
  // 48 * 26460.
  EXPECT_EQ(beats[12 * 4 + 1] - beats[12 * 4], 20354) << "60/130 s from bar 12 on";
  ASSERT_EQ(labels["tempo"].size(), 2u);
  EXPECT_EQ(labels["tempo"][1]["beat"], 48);
  EXPECT_EQ(labels["tempo"][1]["bpm"], 130.0);

  const auto kicks = labels["kickSamples"].get<std::vector<std::int64_t>>();
  ASSERT_GT(kicks.size(), 30u);
  std::vector<double> strength;
  for (std::int64_t k : kicks) strength.push_back(songgen_test::onsetStrength(heard, k));
  // The median shows that kicks in general start where labelled; the minimum below keeps a single
  // misplaced one from hiding behind it.
  EXPECT_GT(songgen_test::median(strength), 5.0);
  EXPECT_GT(*std::min_element(strength.begin(), strength.end()), 1.5);
  // Every labelled time is its sample over the rate.
  EXPECT_DOUBLE_EQ(labels["kicks"][3].get<double>(), static_cast<double>(kicks[3]) / kSampleRate);
}

TEST(TestSet, AQuietIntroIsQuiet) {
  TestPiece piece;
  for (const TestPiece& p : testPieces()) {
    if (p.file == "quiet_gentle") piece = p;
  }
  ASSERT_EQ(piece.file, "quiet_gentle");
  std::string error;
  piece.song.structure = parseStructure("intro:4 verse:4", error);
  const Composition c = compose(piece.song);
  const StereoBuffer sound = mixSong(c);
  const double intro = songgen_test::energy(sound, kSampleRate, c.introEnd, false) /
                       static_cast<double>(c.introEnd - kSampleRate);
  // The divisor is a fixed four seconds while energy() stops at the end of the buffer, so the
  // verse must last that long: its 16 beats do at any tempo up to 240 BPM.
  const double verse =
      songgen_test::energy(sound, c.introEnd, c.introEnd + 4 * kSampleRate, false) /
      (4.0 * kSampleRate);
  // Both values are energy per frame, so spans of different length compare; -18 dB means the intro
  // has less than about 1/63 of the verse's.
  EXPECT_LT(10.0 * std::log10(intro / verse), -18.0);
}

}  // namespace
