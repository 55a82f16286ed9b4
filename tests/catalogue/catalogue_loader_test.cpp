// Catalogue loading: every field read, bad songs refused with messages that name them while the
// others load at their indices, and whole-file problems reported with where they are.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/catalogue_loader.h"
#include "support/temp_folder.h"

using nlohmann::json;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

// A clip reader without files: names starting with "ok" are 60 s clips, "throw" throws, anything
// else is unreadable. It records what it was asked for.
struct FakeClips {
  // Paths in the order they were requested. An entry is added before the outcome is decided, so a
  // clip that throws or cannot be opened is recorded too.
  std::vector<fs::path> asked;
  // The returned function keeps a pointer to this object, so the FakeClips must outlive every call
  // made through it. The tests therefore declare it before the load that uses it.
  ClipReader reader() {
    return [this](const fs::path& path) -> ClipReadResult {
      asked.push_back(path);
      const std::string name = path.filename().string();
      // The prefix is tested on the file name alone, so folders in the path do not affect the
      // outcome. The exception stands for a decoder that fails by throwing, where the next line
      // fails by returning a message; the loader has to turn both into a song error.
      if (name.starts_with("throw")) throw std::runtime_error("decoder blew up");
      if (!name.starts_with("ok")) return "cannot open '" + path.string() + "': no such file";
      // The numbers agree with each other: 60 s at 22050 frames a second is 1323000 frames. The
      // clip's name is the file name without its extension, so "audio/ok_night.ogg" gives
      // "ok_night".
      return engine::AudioClip{path.stem().string(), path.string(), 60.0, 22050, 1, 1323000};
    };
  }
};

// A song that passes every check, for tests to break in one place. Its six beats lie 1 s apart, so
// a gap of 0.3 drops none and the minimum of five is met. It leaves out id, name_bin and bpm, so
// their defaults apply, and the "ok_" in the audio path makes the fake reader return a clip.
json goodSong(const std::string& name) {
  return {{"s_Name", name},
          {"typeSong", "Default"},
          {"distanceBeat", 0.3},
          {"s_TimeBeat", "1#2#3#4#5#6"},
          {"audio", "audio/ok_" + name + ".ogg"}};
}

// Dumps the JSON to text first, so each test goes through the real parser. "/songs" is only the
// base that audio paths are joined to; the fake reader opens nothing there. The last argument is
// the name that starts whole-file messages.
CatalogueLoad parse(const json& root, FakeClips& clips) {
  return parseCatalogue(root.dump(), "/songs", clips.reader(), "catalogue.json");
}

// For tests that need real files: the catalogue read from disk, and covers, whose presence and
// links are looked up in the file system.
class CatalogueFiles : public ::testing::Test {
 protected:
  fs::path write(const fs::path& relative, const std::string& text) {
    const fs::path path = dir_ / relative;
    fs::create_directories(path.parent_path());
    // Binary mode keeps line ends as written, so the line and column of a syntax error stay
    // predictable. The stream is a temporary that closes at the end of this statement, so the text
    // is on disk before the path is returned. Writing the same path again replaces the file.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Must stay declared above dir_, which is bound to this object's path: members are initialised
  // in the order of their declaration.
  test_support::TempFolder folder_;
  const fs::path& dir_ = folder_.path();
};

TEST(CatalogueLoader, ReadsEveryFieldOfAGoodCatalogue) {
  FakeClips clips;
  // The values differ from the defaults so that a field left unread would show. 0.25, -1.5 and
  // 123.5 are exact in a 32-bit float, which lets the checks below compare with EXPECT_EQ. The
  // negative distanceBeatNew is accepted, while a negative distanceBeat is refused.
  json full = {{"id", 7},
               {"s_Name", "Night Drive"},
               {"name_bin", "night_drive"},
               {"distanceBeat", 0.25},
               {"distanceBeatNew", -1.5},
               {"filterBeat", true},
               {"typeSong", "Currency_Soft"},
               {"s_TimeBeat", "0.5#1#1.1#1.5#2#2.5"},
               {"bpm", 123.5},
               {"audio", "audio/ok_night.ogg"}};
  json byNumber = goodSong("Second");
  // The same field given as a number: 0, 1 and 2 stand for Default, Ad and Currency_Soft, so this
  // song must come out as Ad.
  byNumber["typeSong"] = 1;
  const CatalogueLoad load = parse({{"songs", {full, byNumber}}}, clips);

  ASSERT_TRUE(load.ok) << load.error;
  EXPECT_TRUE(load.passesChecks());
  EXPECT_THAT(load.warnings, IsEmpty());
  ASSERT_EQ(load.data.songs.size(), 2u);
  const Song& s = load.data.songs[0];
  EXPECT_EQ(s.id, 7);
  EXPECT_EQ(s.s_Name, "Night Drive");
  EXPECT_EQ(s.name_bin, "night_drive");
  EXPECT_EQ(s.distanceBeat, 0.25f);
  EXPECT_EQ(s.distanceBeatNew, -1.5f);
  EXPECT_TRUE(s.filterBeat);
  EXPECT_EQ(s.typeSong, TypeSong::Currency_Soft);
  EXPECT_EQ(s.s_TimeBeat, "0.5#1#1.1#1.5#2#2.5");
  EXPECT_EQ(s.bpm, 123.5f);
  EXPECT_EQ(load.data.songs[1].bpm, 0.0f) << "without bpm the catalogue does not say";
  ASSERT_TRUE(s.audio);
  EXPECT_EQ(s.audio->name, "ok_night");
  EXPECT_TRUE(s.playable);
  EXPECT_THAT(s.errors, IsEmpty());
  EXPECT_EQ(load.data.songs[1].typeSong, TypeSong::Ad);
  EXPECT_EQ(load.data.songs[1].id, 1) << "without an id a song gets its index";

  // Audio paths are relative to the catalogue's folder.
  EXPECT_THAT(clips.asked, ElementsAre(fs::path("/songs/audio/ok_night.ogg"),
                                       fs::path("/songs/audio/ok_Second.ogg")));
  // The report is the beat track's view of the string.
  ASSERT_EQ(load.reports.size(), 2u);
  EXPECT_EQ(load.reports[0].beats.pieces, 6u);
  // With distanceBeat 0.25, the beat at 1.1 is only 0.1 after the kept 1 and is dropped. 1.5 is
  // then measured from 1 and stays, which leaves five of the six pieces.
  EXPECT_EQ(load.reports[0].beats.dropped, 1u);
  EXPECT_EQ(load.reports[0].beats.counts.totalBeat, 5);
}

// One field changed on song 3 of five good songs: the message names index, name, field and the
// problem, and every other song still loads at its index.
TEST(CatalogueLoader, RefusesABadFieldAndLoadsTheOtherSongs) {
  struct Case {
    const char* field;
    std::optional<json> value;  // empty: the field is left out
    std::string message;
  };
  const std::string night = "song 3 \"Night Drive\": ";
  // Without a usable s_Name, only the index can identify the song in a message.
  const std::string noName = "song 3 (no s_Name): ";
  // Each message is the start of what is expected, so rows may stop early. Some rows mark a
  // boundary: "ad" shows that type names are case-sensitive, 1e300 is a valid double but too large
  // for a float, and a bpm of 0 is refused when written, though a song without bpm loads with 0.
  const Case cases[] = {
      {"distanceBeat", -0.5,
       night + "distanceBeat is -0.5; it must be a number of seconds, 0 or more"},
      {"distanceBeat", "0.5",
       night + "distanceBeat is the text \"0.5\"; it must be a number of seconds, 0 or more"},
      {"distanceBeat", 1e300, night + "distanceBeat is 1e+300; it must be a number of seconds"},
      {"distanceBeat", std::nullopt, night + "distanceBeat is missing"},
      {"typeSong", "Premium",
       night + "typeSong is the text \"Premium\"; it must be \"Default\", \"Ad\" or "
               "\"Currency_Soft\" (or 0, 1 or 2)"},
      {"typeSong", "ad", night + "typeSong is the text \"ad\";"},
      {"typeSong", 3, night + "typeSong is 3;"},
      {"typeSong", std::nullopt, night + "typeSong is missing"},
      {"s_TimeBeat", 1.5, night + "s_TimeBeat is 1.5; it must hold the beat times"},
      {"s_TimeBeat", std::nullopt, night + "s_TimeBeat is missing"},
      {"s_TimeBeat", "1#2#abc#4#5#6", night + "piece 3 of s_TimeBeat is \"abc\", not a number"},
      {"s_TimeBeat", "1#2#3", night + "s_TimeBeat keeps only 3 beats after the gap filter"},
      {"s_Name", 42, noName + "s_Name is 42; it must be the song's name as text"},
      {"s_Name", std::nullopt, noName + "s_Name is missing"},
      {"s_Name", "  ", noName + "s_Name is empty"},
      {"id", "x", night + "id is the text \"x\"; it must be a whole number, 0 or more"},
      {"id", -1, night + "id is -1;"},
      {"name_bin", 5, night + "name_bin is 5; it must be text"},
      {"distanceBeatNew", "x", night + "distanceBeatNew is the text \"x\"; it must be a number"},
      {"filterBeat", "yes", night + "filterBeat is the text \"yes\"; it must be true or false"},
      {"bpm", 0, night + "bpm is 0; it must be the tempo of the music in beats per minute"},
      {"bpm", "fast", night + "bpm is the text \"fast\"; it must be the tempo"},
      {"audio", 5, night + "audio is 5; it must be the path of the song's audio file"},
      {"audio", "", night + "audio is empty; leave it out, or set it to null"},
      {"audio", "/abs/ok.ogg",
       night + "audio is \"/abs/ok.ogg\", an absolute path; it must be relative to the "
               "catalogue's folder"},
      {"audio", "gone.ogg",
       night + "audio \"gone.ogg\": cannot open '/songs/gone.ogg': no such file"},
      {"audio", "throw.ogg", night + "audio \"throw.ogg\": decoder blew up"},
      {"artist", 5, night + "artist is 5; it must be text"},
      {"cover", 5, night + "cover is 5; it must be the path of the song's cover image"},
      {"cover", "", night + "cover is the text \"\"; it must be the path"},
      {"seconds", -1, night + "seconds is -1; it must be a number of seconds, 0 or more"},
      {"source", "x", night + "source is the text \"x\"; it must be an object naming the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + (c.value ? c.value->dump() : "(missing)"));
    json songs = {goodSong("A"), goodSong("B"), goodSong("C"), goodSong("Night Drive"),
                  goodSong("E")};
    // Leaving a field out differs from setting it to null, which for audio is a valid placeholder,
    // so a missing field needs the erase.
    if (c.value) {
      songs[3][c.field] = *c.value;
    } else {
      songs[3].erase(c.field);
    }
    FakeClips clips;
    const CatalogueLoad load = parse({{"songs", songs}}, clips);
    // Two levels of success: ok says the file is a catalogue at all, and stays true here, while
    // passesChecks turns false because of the one bad song.
    ASSERT_TRUE(load.ok) << load.error;
    EXPECT_FALSE(load.passesChecks());
    ASSERT_EQ(load.data.songs.size(), 5u);
    const Song& bad = load.data.songs[3];
    EXPECT_FALSE(bad.playable);
    // Exactly one error: a single fault must not set off further messages about the same song.
    ASSERT_EQ(bad.errors.size(), 1u) << ::testing::PrintToString(bad.errors);
    EXPECT_THAT(bad.errors[0], StartsWith(c.message));
    // The refused song stays in the list, so the songs after it keep their indices; song 4 must
    // still be "E".
    for (std::size_t i : {0u, 1u, 2u, 4u}) {
      EXPECT_TRUE(load.data.songs[i].playable) << "song " << i;
      EXPECT_EQ(load.data.songs[i].s_Name, songs[i]["s_Name"].get<std::string>());
    }
  }
}

TEST(CatalogueLoader, ReportsEveryErrorOfASong) {
  json bad = goodSong("Two Faults");
  bad["distanceBeat"] = -1;
  bad["typeSong"] = "Free";
  // Only two pieces are numbers, so with a usable distanceBeat a second message about too few
  // beats would join the one about "x".
  bad["s_TimeBeat"] = "1#x#3";
  FakeClips clips;
  const CatalogueLoad load = parse({{"songs", {bad}}}, clips);
  const std::string p = "song 0 \"Two Faults\": ";
  // With distanceBeat unusable the filter's verdict would be misleading, so only the pieces and
  // the fields are reported.
  EXPECT_THAT(load.data.songs[0].errors,
              ElementsAre(StartsWith(p + "distanceBeat is -1;"),
                          StartsWith(p + "typeSong is the text \"Free\";"),
                          p + "piece 2 of s_TimeBeat is \"x\", not a number"));
}

TEST(CatalogueLoader, ASongThatIsNotAnObjectKeepsItsPlace) {
  FakeClips clips;
  const CatalogueLoad load = parse({{"songs", {goodSong("A"), 42, goodSong("C")}}}, clips);
  ASSERT_TRUE(load.ok);
  ASSERT_EQ(load.data.songs.size(), 3u);
  EXPECT_THAT(load.data.songs[1].errors,
              ElementsAre("song 1 (no s_Name): is 42, not an object with the song's fields"));
  EXPECT_TRUE(load.data.songs[0].playable);
  EXPECT_TRUE(load.data.songs[2].playable);
  EXPECT_EQ(load.data.songs[2].s_Name, "C");
}

TEST(CatalogueLoader, PlaceholdersAndWarnings) {
  json adPlaceholder = goodSong("Coming Soon");
  adPlaceholder.erase("audio");
  adPlaceholder["typeSong"] = "Ad";
  // A copy of the Ad placeholder with audio set to null, which must behave just like leaving the
  // field out.
  json nullAudio = adPlaceholder;
  nullAudio["audio"] = nullptr;
  // Keeps the typeSong "Default" from goodSong, which is what earns a placeholder its warning.
  json freePlaceholder = goodSong("Free Slot");
  freePlaceholder.erase("audio");
  json extra = goodSong("Extra");
  extra["tempo"] = 120;
  json late = goodSong("Late");
  late["s_TimeBeat"] = "1#2#3#4#61";  // the fake clips are 60 s long

  FakeClips clips;
  const CatalogueLoad load = parse(
      {{"songs", {adPlaceholder, nullAudio, freePlaceholder, extra, late}}, {"version", 2}}, clips);
  ASSERT_TRUE(load.ok);
  EXPECT_TRUE(load.passesChecks()) << "warnings do not make a song unplayable";
  // Only "Extra" and "Late" count. The placeholders have no errors, but they have no clip either.
  EXPECT_EQ(load.playableSongs(), 2u) << "the three placeholders are never played";
  EXPECT_FALSE(load.data.songs[0].audio);
  EXPECT_FALSE(load.data.songs[1].audio);
  EXPECT_THAT(load.reports[0].warnings, IsEmpty());
  EXPECT_THAT(load.reports[1].warnings, IsEmpty());
  EXPECT_THAT(load.reports[2].warnings,
              ElementsAre("song 2 \"Free Slot\": has no audio (a placeholder) but typeSong is "
                          "\"Default\"; a placeholder is expected to be \"Ad\""));
  EXPECT_THAT(load.reports[3].warnings,
              ElementsAre("song 3 \"Extra\": unknown field \"tempo\" is ignored"));
  EXPECT_THAT(load.reports[4].warnings,
              ElementsAre("song 4 \"Late\": the last kept beat (61 s) comes after the end of "
                          "the audio (60 s)"));
  // An unknown field at the top level belongs to no song, so its warning is in the load's own list
  // and not in a report.
  EXPECT_THAT(load.warnings, ElementsAre("catalogue.json: unknown field \"version\" is ignored"));
}

TEST(CatalogueLoader, RefusesAFileThatIsNotACatalogue) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"{\n  \"songs\": [\n    {\"s_Name\": \"A\",, }\n  ]\n}",
       "catalogue.json:3:20: not valid JSON: syntax error while parsing object key"},
      {"{\"songs\": [}", "catalogue.json:1:12: not valid JSON: syntax error while parsing value"},
      {"{\n\"songs\": [\n", "catalogue.json:3:1: not valid JSON:"},
      {"", "catalogue.json:1:1: not valid JSON:"},
      // A number past a double is no syntax error to the parser, but must not stop the game.
      {"{\"songs\": [{\"distanceBeat\": 1e999}]}",
       "catalogue.json: not valid JSON: number overflow parsing '1e999'"},
      {"[1, 2]", "catalogue.json: the top level is an array; it must be an object like"},
      {"{\"song\": []}", "catalogue.json has no \"songs\"; it must be an object like"},
      {"{\"songs\": {}}", "catalogue.json: \"songs\" is an object; it must be an array of songs"},
  };
  for (const Case& c : cases) {
    FakeClips clips;
    const CatalogueLoad load = parseCatalogue(c.text, "/songs", clips.reader(), "catalogue.json");
    EXPECT_FALSE(load.ok) << c.text;
    EXPECT_THAT(load.error, StartsWith(c.error)) << c.text;
    EXPECT_THAT(load.data.songs, IsEmpty());
  }
}

TEST(CatalogueLoader, ACatalogueWithNothingToPlayLoadsButFailsTheChecks) {
  FakeClips clips;
  const CatalogueLoad empty = parse({{"songs", json::array()}}, clips);
  EXPECT_TRUE(empty.ok);
  EXPECT_FALSE(empty.passesChecks());
  EXPECT_THAT(empty.warnings, ElementsAre(HasSubstr("\"songs\" is empty")));

  json placeholder = goodSong("Coming Soon");
  placeholder.erase("audio");
  placeholder["typeSong"] = "Ad";
  const CatalogueLoad placeholders = parse({{"songs", {placeholder, placeholder}}}, clips);
  EXPECT_TRUE(placeholders.ok);
  // The songs themselves have no errors, so the failed check below comes from having nothing to
  // play.
  EXPECT_TRUE(placeholders.data.songs[0].errors.empty());
  EXPECT_EQ(placeholders.playableSongs(), 0u) << "a placeholder without audio is never played";
  EXPECT_FALSE(placeholders.passesChecks());
}

using CatalogueFile = CatalogueFiles;

TEST_F(CatalogueFile, AudioIsFoundNextToTheFile) {
  // No audio file is written, since the fake reader goes by the name alone. What is tested is the
  // path it is asked for, which must start from "sub", the catalogue's own folder.
  const fs::path file = write("sub/catalogue.json", json{{"songs", {goodSong("A")}}}.dump());
  FakeClips clips;
  const CatalogueLoad load = loadCatalogue(file, clips.reader());
  ASSERT_TRUE(load.ok) << load.error;
  EXPECT_TRUE(load.passesChecks());
  EXPECT_THAT(clips.asked, ElementsAre(dir_ / "sub/audio/ok_A.ogg"));
}

// A cover is decoration: one that is missing or leads out of the folder leaves the song playing
// without it, with a warning that names it.
TEST_F(CatalogueFile, ACoverIsResolvedInsideTheFolderOrLeftOutWithAWarning) {
  // The content is just the text "png", yet the first case accepts it: loading looks at where a
  // cover is, not at whether it is an image.
  write("sub/covers/a.png", "png");
  // This file has to exist, so that the cases leading to it are refused for its place and not for
  // being absent.
  write("outside.png", "png");
  // The link's own path lies inside the folder, so only following it shows that the cover is
  // outside.
  fs::create_symlink(dir_ / "outside.png", dir_ / "sub/covers/link.png");
  const std::string none = "; the song has no cover";
  const struct {
    std::string cover;
    std::string warning;  // empty: the cover is used
  } cases[] = {
      {"covers/a.png", ""},
      {"covers/gone.png", "cover \"covers/gone.png\" is not there" + none},
      {"../outside.png",
       "cover \"../outside.png\" leads out of the catalogue's folder; a song's "
       "cover must be inside the catalogue's folder" +
           none},
      {"covers/link.png", "cover \"covers/link.png\" is a symbolic link to \"" +
                              (dir_ / "outside.png").string() + "\", outside the folder"},
      {"/etc/passwd", "cover \"/etc/passwd\" is an absolute path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cover);
    json song = goodSong("A");
    song["cover"] = c.cover;
    song["artist"] = "Ünïcode Band";
    // Differs from the fake clip's 60 s on purpose or not, the first case expects no warning, so
    // the mismatch goes unreported.
    song["seconds"] = 61.5;
    song["source"] = {{"path", "/music/a.flac"}, {"bytes", 10}, {"hash", "0123456789abcdef"}};
    // Each case overwrites the same catalogue file, while the covers written above stay in place
    // for all of them.
    const fs::path file = write("sub/catalogue.json", json{{"songs", {song}}}.dump());
    FakeClips clips;
    const CatalogueLoad load = loadCatalogue(file, clips.reader());
    ASSERT_TRUE(load.ok) << load.error;
    EXPECT_TRUE(load.passesChecks()) << "a cover never stops a song from playing";
    const Song& loaded = load.data.songs[0];
    EXPECT_EQ(loaded.artist, "Ünïcode Band");
    if (c.warning.empty()) {
      EXPECT_EQ(loaded.cover, (dir_ / "sub/covers/a.png").string());
      EXPECT_THAT(load.reports[0].warnings, IsEmpty());
    } else {
      EXPECT_EQ(loaded.cover, "");
      // Exactly one warning, matched by its start, because the rows for the link and the absolute
      // path leave out the end of the message.
      EXPECT_THAT(load.reports[0].warnings, ElementsAre(StartsWith("song 0 \"A\": " + c.warning)));
    }
  }
}

TEST_F(CatalogueFile, SyntaxErrorsNameTheFile) {
  const fs::path file = write("broken.json", "{\n  \"songs\": [ 1 2 ]\n}");
  FakeClips clips;
  const CatalogueLoad load = loadCatalogue(file, clips.reader());
  EXPECT_FALSE(load.ok);
  EXPECT_THAT(load.error, StartsWith(file.string() + ":2:16: not valid JSON:"));
}

TEST_F(CatalogueFile, AFileThatCannotBeReadIsALoadFailure) {
  FakeClips clips;
  const CatalogueLoad missing = loadCatalogue(dir_ / "absent.json", clips.reader());
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error,
            "cannot read " + (dir_ / "absent.json").string() + ": No such file or directory");

  // A folder exists but is no file to read, so it must get a message of its own that says so.
  const CatalogueLoad folder = loadCatalogue(dir_, clips.reader());
  EXPECT_FALSE(folder.ok);
  EXPECT_THAT(folder.error, AllOf(HasSubstr(dir_.string()), HasSubstr("it is a folder")));
}

}  // namespace
