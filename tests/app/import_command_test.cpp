// `pulserun import`: a drum loop becomes a song in the player's own catalogue, with its audio
// copied beside it and the tempo it printed, that the perfect bot then wins; a name the song
// list already shows, and every kind of bad audio, are refused with nothing written (in the
// game's words, not the decoder's); --dry-run and --plot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_setup.h"
#include "app/import_command.h"
#include "app/sim_command.h"
#include "beatmap/synthetic_song.h"
#include "catalogue/beat_time_string.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

namespace {

// Runs the import command inside the test process on audio synthesised into one temporary folder,
// and judges it by its status, its two output streams and the files it leaves in a second folder
// that stands for the player's data. import() gathers status and text into an Outcome, while
// readJson and filesIn look at the disk, so a refusal is checked by what was written as well as by
// its message. Two tests pass the finished catalogue on to simCommand, to show that the game can
// load the song and win it. Status 0 means done, 1 a song refused and 2 a bad argument.
struct Outcome {
  int status;
  std::string out, err;
};

// String streams stand in for the standard ones, so a test can read normal output and errors
// apart. The arguments begin after the command's own name.
Outcome import(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = pulserun::importCommand(args, out, err);
  return {status, out.str(), err.str()};
}

// A missing or malformed file makes parse throw, which fails the calling test instead of handing
// it an empty value.
nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

std::string readBytes(const fs::path& file) {
  // Binary mode keeps the byte count exact, which matters where a test cuts the file at a chosen
  // offset.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Lists folders as well as files, by their path relative to dir. A folder that does not exist
// gives an empty list: the iterator's constructor sets ec and the loop ends before its first step.
std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); ++it)
    names.push_back(fs::relative(it->path(), dir).string());
  // Directory order is unspecified, so the names are sorted to compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Source audio and player data live in separate folders, so a test can demand that the data folder
// is empty while its input files exist. Both are new for each test, and no catalogue carries over.
class ImportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    beat_test::writeWav(music / "loop.wav", beat_test::drumLoop({.bpm = 120}).samples);
  }
  fs::path catalogueFile() const { return data / "songs" / "catalogue.json"; }

  test_support::TempFolder music{"pulserun-music"};
  test_support::TempFolder data{"pulserun-data"};
};

TEST_F(ImportCommand, AddsTheSongToThePlayersCatalogueAndThePerfectBotWinsIt) {
  const Outcome r = import(
      {(music / "loop.wav").string(), "--name", "My Loop", "--data-dir", data.path().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The first kick is at 0 s, where no run can meet it.
  EXPECT_THAT(r.out, MatchesRegex("loop.wav: 12[01]\\.[0-9] BPM, 57 beats \\(57 kept at "
                                  "distanceBeat 0.34\\), confidence (9[0-9]|100)%(.|\n)*"));
  // The copy is named after the song, not after the source: "My Loop" becomes my_loop.wav although
  // loop.wav was read.
  EXPECT_EQ(filesIn(data / "songs"), (std::vector<std::string>{"catalogue.json", "my_loop.wav"}))
      << "no temporary file is left behind";

  const nlohmann::json catalogue = readJson(catalogueFile());
  // An assertion that stops the test, because reading element 0 of an empty const array is
  // undefined behaviour.
  ASSERT_EQ(catalogue["songs"].size(), 1u);
  const nlohmann::json& song = catalogue["songs"][0];
  EXPECT_EQ(song["s_Name"], "My Loop");
  EXPECT_EQ(song["typeSong"], "Default");
  EXPECT_EQ(song["audio"], "my_loop.wav");
  EXPECT_EQ(song["progressKey"], 1000);
  EXPECT_NEAR(song["bpm"].get<double>(), 120.0, 1.0) << "the tempo printed, kept with the song";
  // The file stores the key to give next, one past the 1000 just used.
  EXPECT_EQ(catalogue["nextProgressKey"], 1001);

  std::ostringstream out, err;
  // This catalogue holds the imported song alone, so its number is 0.
  ASSERT_EQ(pulserun::simCommand({"--catalogue", catalogueFile().string(), "--scene", "2", "--song",
                                  "0", "--autoplay", "perfect"},
                                 out, err),
            0)
      << err.str();
  const nlohmann::json summary = nlohmann::json::parse(out.str());
  EXPECT_EQ(summary["result"], "win");
  EXPECT_EQ(summary["deaths"], 0);
}

// With the player's data folder the simulator lists the imported song after the shipped ones.
TEST_F(ImportCommand, TheSimulatorPlaysAnImportedSongAfterTheShippedOnes) {
  ASSERT_EQ(
      import({(music / "loop.wav").string(), "--name", "Mine", "--data-dir", data.path().string()})
          .status,
      0);
  // Song numbers start at 0, so the count of shipped songs is the number of the first imported
  // one: with five shipped, numbered 0 to 4, the import would be 5.
  const std::size_t shipped =
      pulserun::loadGameCatalogue(pulserun::defaultCataloguePath()).data.songs.size();
  std::ostringstream out, err;
  ASSERT_EQ(pulserun::simCommand({"--data-dir", data.path().string(), "--scene", "2", "--song",
                                  std::to_string(shipped), "--autoplay", "perfect"},
                                 out, err),
            0)
      << err.str();
  EXPECT_EQ(nlohmann::json::parse(out.str())["result"], "win");
}

TEST_F(ImportCommand, ACatalogueWithNoProgressKeyLeftIsRefusedBeforeTheAnalysis) {
  // Only a hand edit gets a key this far; the next one would not fit an int.
  fs::create_directories(catalogueFile().parent_path());
  // The text has no nextProgressKey, so the refusal has to come from the highest key in use, which
  // is the largest 32-bit int.
  const std::string text = R"({"songs": [{"s_Name": "Last", "progressKey": 2147483647}]})";
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // command reads it.
  std::ofstream(catalogueFile()) << text;
  const Outcome refused =
      import({(music / "loop.wav").string(), "--name", "Loop", "--data-dir", data.path().string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("has no progress key left to give"));
  EXPECT_EQ(readJson(catalogueFile()), nlohmann::json::parse(text));
  // The folder and the catalogue made above are still the only entries, so no audio copy was left
  // behind.
  EXPECT_EQ(filesIn(data.path()), (std::vector<std::string>{"songs", "songs/catalogue.json"}));
}

// The steps build on one another: the first import fills the catalogue, the refusals and the
// repeat must leave it as it was, and the final count and keys show whether they did.
TEST_F(ImportCommand, ANameIsTakenOnceAndEachSongGetsItsOwnKeyAndCopy) {
  const std::string loop = (music / "loop.wav").string();
  const std::string dir = data.path().string();
  ASSERT_EQ(import({loop, "--name", "  Loop ", "--data-dir", dir}).status, 0);
  EXPECT_EQ(readJson(catalogueFile())["songs"][0]["s_Name"], "Loop") << "the blanks go";
  // Names are compared as the song list shows them: case and blanks around them do not count.
  const struct {
    const char* name;
    const char* says;
  } taken[] = {
      {"Loop", "the song list already has a song named \"Loop\" (in "},
      {" loop", "'pulserun songs remove \"Loop\"'"},
      {"Morning Lanes", "a song named \"Morning Lanes\" (it comes with the game)"},
      {"MORNING LANES ", "a song named \"Morning Lanes\" (it comes with the game)"},
      {"coming soon", "a song named \"Coming Soon\""},
  };
  // These attempts reuse a file that is already imported, yet they fail with status 1 over the
  // name, where the same file under a free name is skipped with status 0. The name check therefore
  // wins over the repeat check.
  for (const auto& c : taken) {
    SCOPED_TRACE(c.name);
    const Outcome again = import({loop, "--name", c.name, "--data-dir", dir});
    EXPECT_EQ(again.status, 1);
    EXPECT_THAT(again.err, HasSubstr(c.says));
    EXPECT_THAT(again.err, HasSubstr("choose another --name"));
  }
  // The same file again is skipped, whatever the name; another file takes the next key and copy.
  const Outcome same = import({loop, "--name", "Loop again", "--data-dir", dir});
  EXPECT_EQ(same.status, 0) << "everything given is in the catalogue already";
  EXPECT_THAT(same.out, HasSubstr("is already imported, as \"Loop\""));
  // It has the same file name as the first source but another folder and tempo, and it is
  // imported, so a repeat is not recognised by file name alone.
  const fs::path other128 = music / "other" / "loop.wav";
  fs::create_directories(other128.parent_path());
  beat_test::writeWav(other128, beat_test::drumLoop({.bpm = 128}).samples);
  // "Loop!" counts as a new name in the song list but reduces to the same file name as "Loop",
  // which forces the numbered copy.
  ASSERT_EQ(
      import({other128.string(), "--name", "Loop!", "--data-dir", dir, "--type", "Ad"}).status, 0);
  const nlohmann::json songs = readJson(catalogueFile())["songs"];
  ASSERT_EQ(songs.size(), 2u);
  // The first song took 1000, so 1001 here shows that the refused and skipped attempts used up no
  // key.
  EXPECT_EQ(songs[1]["progressKey"], 1001);
  EXPECT_EQ(songs[1]["typeSong"], "Ad");
  EXPECT_EQ(songs[1]["audio"], "loop_2.wav") << "loop.wav is the first song's";

  // Into another catalogue, only its own names count, and its file goes into the hint.
  const fs::path other = music / "other.json";
  // A shipped song's name is accepted here, though the player's own catalogue refused it above.
  ASSERT_EQ(
      import({loop, "--name", "Morning Lanes", "--catalogue", other.string(), "--data-dir", dir})
          .status,
      0);
  const Outcome clash =
      import({loop, "--name", "morning lanes", "--catalogue", other.string(), "--data-dir", dir});
  EXPECT_EQ(clash.status, 1);
  // The hint spells the name as it is stored, not as it was typed in lower case, so the command it
  // suggests names the existing entry.
  EXPECT_THAT(clash.err, HasSubstr("'pulserun songs remove \"Morning Lanes\" --catalogue " +
                                   other.string() + "'"));
}

TEST_F(ImportCommand, BadAudioIsRefusedAndNothingIsWritten) {
  std::ofstream(music / "notes.txt") << "this is not a song\n";
  std::ofstream(music / "empty.wav");
  beat_test::writeWav(music / "short.wav",
                      beat_test::drumLoop({.bpm = 120, .seconds = 10}).samples);
  // 30 × 44100 zero samples make 30 s, well over the 20 s minimum, so it is the silence that gets
  // refused and not the length.
  beat_test::writeWav(music / "silent.wav", std::vector<float>(30 * 44100, 0.0f));
  std::vector<float> noise;
  // A fixed seed gives the same noise on every run, so the verdict cannot vary.
  std::uint64_t seed = 3;
  // The remainder runs from 0 to 20000, which the division and subtraction turn into -1 to 1 and
  // the factor into -0.3 to 0.3.
  for (int i = 0; i < 30 * 44100; ++i)
    noise.push_back(0.3f * (static_cast<float>(beat_test::nextNoise(seed) % 20001) / 1e4f - 1.0f));
  beat_test::writeWav(music / "noise.wav", noise);
  // Cut in its header, and cut inside a page: the Ogg stream then claims an endless length.
  const std::string wav = readBytes(music / "loop.wav");
  // A plain WAV header takes 44 bytes, so 40 end inside it and leave no samples.
  std::ofstream(music / "header.wav", std::ios::binary) << wav.substr(0, 40);
  beat_test::writeSound(music / "loop.ogg", beat_test::drumLoop({.bpm = 120}).samples, 44100.0, 1,
                        SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  const std::string ogg = readBytes(music / "loop.ogg");
  std::ofstream(music / "half.ogg", std::ios::binary) << ogg.substr(0, ogg.size() / 2);
  // No file is made for missing.ogg, which is how that case tests an absent path.
  const struct {
    const char* file;
    std::string says;
  } cases[] = {
      {"notes.txt", "'" + (music / "notes.txt").string() +
                        "' is not an audio file the game can read (WAV, OGG, FLAC or MP3); "
                        "nothing was written"},
      {"empty.wav", "empty.wav' is empty"},
      {"header.wav", "header.wav' is damaged, or is not the audio its name says"},
      {"half.ogg", "half.ogg' is cut short"},
      {"missing.ogg", "does not exist"},
      {"short.wav", "10.0 s long; a beat map needs at least 20.0 s"},
      {"silent.wav", "silent"},
      {"noise.wav", "no steady pulse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Outcome r =
        import({(music / c.file).string(), "--name", "X", "--data-dir", data.path().string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(c.says));
    EXPECT_THAT(r.err, HasSubstr("nothing was written"));
    EXPECT_THAT(r.err, Not(HasSubstr("libsndfile")));
    EXPECT_THAT(r.err, Not(HasSubstr("Format not recognised")));
    // Checked after each case, so a leftover is reported with the file that caused it. Even an
    // empty songs folder would show up in the list.
    EXPECT_TRUE(filesIn(data.path()).empty());
  }
}

// A dry run leaves the data folder alone, but the plot is still written to the path it was given.
TEST_F(ImportCommand, ADryRunPrintsTheBeatsAndThePlotIsDrawn) {
  const Outcome r =
      import({(music / "loop.wav").string(), "--name", "X", "--data-dir", data.path().string(),
              "--dry-run", "--plot", (music / "map.png").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The last line is the beat-time string: a beat every half second from the second kick on.
  const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
  // The search for the last line starts at size - 2 to step over the final newline: in "ab\ncd\n"
  // it starts at 4, finds the newline at 2 and yields "cd\n". That closing newline is dropped here
  // before parsing.
  const std::vector<float> times = parseBeatTimes(last.substr(0, last.size() - 1));
  ASSERT_EQ(times.size(), 57u) << last;
  EXPECT_NEAR(times[0], 0.5f, 0.01f);
  // 57 beats half a second apart from 0.5 s put the last, index 56, at 0.5 + 56 × 0.5 = 28.5 s.
  EXPECT_NEAR(times[56], 28.5f, 0.01f);
  EXPECT_TRUE(filesIn(data.path()).empty());
  EXPECT_GT(fs::file_size(music / "map.png"), 1000u);
}

// No case names a data folder, so new ones should also be refused on their arguments alone; a run
// that got through might not stay within the fixture's folders.
TEST_F(ImportCommand, RefusesBadArgumentsBeforeReadingAnything) {
  const std::string loop = (music / "loop.wav").string();
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--name", "X"}, "no audio file or folder given"},
      {{loop, "--name", "X", "--type", "Currency_Soft"}, "--type takes Default or Ad"},
      {{loop, "--name", "X", "--bpm", "fast"}, "--bpm takes a tempo in BPM"},
      {{loop, "--name", "X", "--bpm", "500"}, "--bpm takes a tempo in BPM"},
      {{loop, "--name"}, "--name needs"},
      {{loop, "--name", "  "}, "--name takes the song's name (got \"  \")"},
      // What shapes one song cannot be shared out over several.
      {{loop, loop, "--name", "X"}, "--name is for one audio file, and 2 paths are given"},
      {{music.path().string(), "--bpm", "120"},
       "--bpm is for one audio file, and \"" + music.path().string() + "\" is a folder"},
      {{loop, music.path().string(), "--dry-run"}, "--dry-run is for one audio file"},
      {{loop, "--plot", "x.png", loop}, "--plot is for one audio file"},
      {{loop, "--jobs", "0"}, "--jobs takes a number of songs from 1 to 256"},
      {{loop, "--name", "X", "--colour"}, "unknown option \"--colour\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const Outcome r = import(c.args);
    // Bad arguments give 2, which a caller can tell from the 1 of a song that was refused.
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr(c.says));
  }
}

}  // namespace
