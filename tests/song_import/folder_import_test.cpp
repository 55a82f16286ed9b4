// `pulserun import FOLDER`: what is audio is added and shown in the table, the rest is listed
// with why, a song from the same bytes is never added twice, and a kill part way leaves a
// catalogue that loads with every song it names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/import_command.h"
#include "audio/sndfile_clip_reader.h"
#include "catalogue/catalogue_loader.h"
#include "song_files.h"
#include "song_import/source_fingerprint.h"
#include "support/temp_folder.h"

namespace {

using namespace import_test;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

struct Outcome {
  int status;
  std::string out, err;
};

Outcome import(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = pulserun::importCommand(args, out, err);
  return {status, out.str(), err.str()};
}

class FolderImport : public ::testing::Test {
 protected:
  std::string catalogueArg() const { return (data / "catalogue.json").string(); }
  test_support::TempFolder music{"pulserun-music"};
  test_support::TempFolder data{"pulserun-data"};
};

TEST_F(FolderImport, AddsTheAudioAndListsWhatItSkipsAndWhy) {
  writeLoop(music / "Night_Drive.wav", 100);
  writeLoop(music / "deeper" / "Glass Steps.flac", 140, kFlac);
  writeLoop(music / "before.ogg", 120, kVorbis);
  writeBytes(music / "notes.txt", "the track list, not a song\n");
  const std::string ogg = readBytes(music / "before.ogg");
  writeBytes(music / "broken.ogg", ogg.substr(0, ogg.size() / 3));
  // Imported once already, then renamed: its bytes tell it.
  ASSERT_EQ(import({(music / "before.ogg").string(), "--catalogue", catalogueArg()}).status, 0);
  fs::rename(music / "before.ogg", music / "renamed.ogg");

  const Outcome r = import({music.path().string(), "--catalogue", catalogueArg()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("added 2 songs to " + catalogueArg() + ":\n"));
  EXPECT_THAT(r.out, ContainsRegex("  NAME +ARTIST +BPM  BEATS  LENGTH  COVER\n"));
  EXPECT_THAT(r.out, ContainsRegex("  Glass Steps +1(39|40)\\.[0-9] +[0-9]+ +0:24  no\n"));
  EXPECT_THAT(r.out, ContainsRegex("  Night Drive +(99|100)\\.[0-9] +[0-9]+ +0:24  no\n"));
  EXPECT_THAT(r.out,
              HasSubstr("skipped 1, already imported:\n  " + (music / "renamed.ogg").string() +
                        " is already imported, as \"before\"\n"));
  EXPECT_THAT(r.out, HasSubstr("skipped 1, not audio:\n  '" + (music / "notes.txt").string() +
                               "' is not an audio file the game can read"));
  EXPECT_THAT(r.out, HasSubstr("skipped 1, could not be added:\n  '" +
                               (music / "broken.ogg").string() + "' is cut short"));

  const auto records = recordsBySource(data / "catalogue.json");
  ASSERT_EQ(records.size(), 3u);
  const nlohmann::json& night = records.at((music / "Night_Drive.wav").string());
  EXPECT_EQ(night["s_Name"], "Night Drive");
  EXPECT_NEAR(night["seconds"].get<double>(), 24.0, 0.01);
  EXPECT_EQ(night["source"]["bytes"], fs::file_size(music / "Night_Drive.wav"));
  EXPECT_EQ(night["audio"], "night_drive.wav");
  EXPECT_EQ(readBytes(data / "night_drive.wav"), readBytes(music / "Night_Drive.wav"));
  const CatalogueLoad load = loadCatalogue(data / "catalogue.json", audio::readClipHeader);
  EXPECT_TRUE(load.passesChecks()) << load.error;

  // Again: nothing new. Only what was imported before is listed as such, and the broken file
  // still cannot be added, so nothing could be.
  const Outcome again = import({music.path().string(), "--catalogue", catalogueArg()});
  EXPECT_EQ(again.status, 1);
  EXPECT_THAT(again.out, HasSubstr("no song was added"));
  EXPECT_THAT(again.out, HasSubstr("skipped 3, already imported:"));
  EXPECT_EQ(recordsBySource(data / "catalogue.json").size(), 3u);
}

TEST_F(FolderImport, TheExitStatusSaysWhetherAnythingCouldBeAdded) {
  writeLoop(music / "song.wav", 120);
  writeBytes(music / "notes" / "a.txt", "words\n");
  writeBytes(music / "empty" / ".hidden", "");
  fs::create_directories(music / "nothing");
  const struct {
    std::vector<std::string> paths;
    int status;
  } cases[] = {
      {{(music / "notes").string()}, 1},
      {{(music / "nothing").string()}, 1},
      {{(music / "empty").string()}, 1},  // hidden files are left alone
      {{(music / "song.wav").string(), (music / "song.wav").string(), (music / "notes").string()},
       0},
      {{(music / "song.wav").string()}, 0},  // imported before, and nothing else given
      {{(music / "missing.wav").string(), (music / "song.wav").string()}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.paths));
    std::vector<std::string> args = c.paths;
    args.insert(args.end(), {"--catalogue", catalogueArg()});
    const Outcome r = import(args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
  }
  EXPECT_EQ(recordsBySource(data / "catalogue.json").size(), 1u)
      << "a file given twice is added once";
}

// Records edited by hand into shapes the import never writes are passed over, and kept.
TEST_F(FolderImport, OddRecordsInTheCatalogueAreLeftAsTheyAre) {
  writeLoop(music / "song.wav", 120);
  const nlohmann::json odd = {
      {"songs",
       {42,
        {{"s_Name", 7}, {"source", "here"}},
        {{"s_Name", "Odd"}, {"source", {{"bytes", "many"}, {"hash", 1}}}}}}};
  writeBytes(data / "catalogue.json", odd.dump());
  const Outcome r = import({music.path().string(), "--catalogue", catalogueArg()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const nlohmann::json after = readJson(data / "catalogue.json");
  ASSERT_EQ(after["songs"].size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after["songs"][i], odd["songs"][i]);
  EXPECT_EQ(after["songs"][3]["s_Name"], "song");
}

// The hash is FNV-1a over 64 bits, as "source" records it: known values of the function.
TEST(SourceFingerprint, IsTheFnv1aHashOfTheBytes) {
  test_support::TempFolder folder{"pulserun-print"};
  const std::pair<std::string, std::string> cases[] = {
      {"", "cbf29ce484222325"},
      {"a", "af63dc4c8601ec8c"},
      {"foobar", "85944171f73967e8"},
      {std::string(200000, 'x') + "y", ""},  // longer than one read
  };
  for (const auto& [bytes, hash] : cases) {
    writeBytes(folder / "f", bytes);
    const auto print = song_import::fingerprintFile(folder / "f");
    ASSERT_TRUE(std::holds_alternative<song_import::SourceFingerprint>(print));
    const auto& got = std::get<song_import::SourceFingerprint>(print);
    EXPECT_EQ(got.bytes, bytes.size());
    char expected[17];
    std::snprintf(expected, sizeof expected, "%016llx",
                  static_cast<unsigned long long>(
                      song_import::fnv1a(song_import::kFnvOffset, bytes.data(), bytes.size())));
    EXPECT_EQ(got.hash, hash.empty() ? std::string(expected) : hash);
    EXPECT_TRUE(got.path.is_absolute());
  }
}

// The real program is killed while it imports: the catalogue it leaves loads whole, names only
// songs whose audio is there, and a second run adds the rest.
TEST_F(FolderImport, AKillPartWayLeavesACatalogueThatLoadsWhole) {
  constexpr int kSongs = 6;
  for (int i = 0; i < kSongs; ++i)
    writeLoop(music / ("song" + std::to_string(i) + ".wav"), 90 + 10 * i);
  const fs::path catalogue = data / "catalogue.json";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    execl(PULSERUN_EXECUTABLE, PULSERUN_EXECUTABLE, "import", music.path().c_str(), "--jobs", "1",
          "--catalogue", catalogue.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Killed as soon as the first song is in.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  std::error_code ec;
  while (!fs::exists(catalogue, ec) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the import ended before it could be killed";

  const CatalogueLoad load = loadCatalogue(catalogue, audio::readClipHeader);
  ASSERT_TRUE(load.ok) << load.error;
  EXPECT_TRUE(load.passesChecks());
  EXPECT_GE(load.data.songs.size(), 1u);
  EXPECT_LT(load.data.songs.size(), static_cast<std::size_t>(kSongs));

  const Outcome rest = import({music.path().string(), "--catalogue", catalogue.string()});
  EXPECT_EQ(rest.status, 0) << rest.err;
  EXPECT_EQ(recordsBySource(catalogue).size(), static_cast<std::size_t>(kSongs));
  EXPECT_THAT(rest.out, Not(HasSubstr("could not be added")));
}

}  // namespace
