// Names, artists and covers from the music files: tags in every format the import reads (titles
// outside ASCII kept as they are), the file name without tags, numbered names on a clash, the
// embedded picture before an image beside the audio, and only images that decode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/sndfile_clip_reader.h"
#include "catalogue/catalogue_loader.h"
#include "song_files.h"
#include "song_import/import_queue.h"
#include "support/temp_folder.h"

namespace {

using namespace import_test;
using song_import::ImportOutcome;

class SongsFromFiles : public ::testing::Test {
 protected:
  // Every file under the music folder imported at once; the outcomes by file.
  std::map<std::string, ImportOutcome> importAll() {
    song_import::ImportQueue queue(importInto(catalogue()));
    queue.add({music.path()});
    queue.wait();
    std::map<std::string, ImportOutcome> outcomes;
    for (ImportOutcome& o : queue.takeFinished()) outcomes[o.source.string()] = std::move(o);
    return outcomes;
  }
  fs::path catalogue() const { return data / "catalogue.json"; }
  test_support::TempFolder music{"pulserun-music"};
  test_support::TempFolder data{"pulserun-data"};
};

TEST_F(SongsFromFiles, TagsNameTheSongElseTheFileNameDoes) {
  const struct {
    const char* file;
    int format;
    const char* title;  // nullptr: no tags written
    const char* artist;
    std::string name;  // as the song list shows it
  } cases[] = {
      {"a.flac", kFlac, "Čaj o páté — 東京", "Björk", "Čaj o páté — 東京"},
      {"b.mp3", kMp3, "Ночной город", "Кино", "Ночной город"},
      {"c.ogg", kVorbis, "  Blanks Around  ", "", "Blanks Around"},
      {"d.opus", kOpus, "Opus Song", "Ünï", "Opus Song"},
      {"Night_Drive_Mix.wav", kWav, nullptr, nullptr, "Night Drive Mix"},
      {"untitled.flac", kFlac, "", "Only An Artist", "untitled"},
      // Two songs of one title: the second to land is numbered.
      {"x/intro.wav", kWav, nullptr, nullptr, "intro"},
      {"y/intro.wav", kWav, nullptr, nullptr, "intro"},
  };
  double bpm = 90;
  for (const auto& c : cases) {
    writeLoop(music / c.file, bpm += 7, c.format);
    if (c.title) setTags(music / c.file, c.title, c.artist);
  }
  const auto outcomes = importAll();
  const auto records = recordsBySource(catalogue());
  std::set<std::string> intros;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string source = (music / c.file).string();
    ASSERT_EQ(outcomes.count(source), 1u);
    const ImportOutcome& outcome = outcomes.at(source);
    ASSERT_EQ(outcome.kind, ImportOutcome::Kind::Added) << outcome.why;
    const nlohmann::json& record = records.at(source);
    EXPECT_EQ(record["s_Name"], outcome.name);
    const std::string artist = c.artist ? c.artist : "";
    EXPECT_EQ(outcome.artist, artist);
    EXPECT_EQ(record.value("artist", ""), artist) << "no empty artist is written";
    if (c.name == "intro") {
      intros.insert(outcome.name);
    } else {
      EXPECT_EQ(outcome.name, c.name);
    }
  }
  EXPECT_EQ(intros, (std::set<std::string>{"intro", "intro (2)"}));
  // The loader reads the artist back as it was written.
  const CatalogueLoad load = loadCatalogue(catalogue(), audio::readClipHeader);
  ASSERT_TRUE(load.passesChecks()) << load.error;
  std::set<std::string> artists;
  for (const Song& song : load.data.songs) artists.insert(song.artist);
  EXPECT_TRUE(artists.count("Björk") && artists.count("Кино"));
}

TEST_F(SongsFromFiles, TheCoverIsTheEmbeddedPictureElseAnImageBesideTheSong) {
  const std::string red = imageBytes(false, 250), green = imageBytes(false, 10);
  const std::string jpeg = imageBytes(true, 128);
  const struct {
    const char* song;
    int format;
    std::string embedded;  // empty: none
    std::vector<std::pair<const char*, std::string>> beside;
    std::string cover;  // the bytes kept; empty: no cover
  } cases[] = {
      {"embedded/song.flac", kFlac, red, {{"cover.png", green}}, red},
      {"mp3/song.mp3", kMp3, green, {}, green},
      {"beside/song.wav", kWav, "", {{"Cover.JPG", jpeg}, {"notes.txt", "x"}}, jpeg},
      {"folder/song.wav", kWav, "", {{"folder.jpeg", jpeg}}, jpeg},
      // A picture that does not decode is passed over for the next one.
      {"broken/song.flac",
       kFlac,
       "\x89PNG\r\n\x1a\n garbage",
       {{"cover.png", "\x89PNG nope"}, {"folder.png", green}},
       green},
      {"other/song.wav", kWav, "", {{"back.png", red}, {"cover.gif", "GIF89a"}}, ""},
  };
  double bpm = 95;
  for (const auto& c : cases) {
    writeLoop(music / c.song, bpm += 9, c.format);
    if (!c.embedded.empty()) embedPicture(music / c.song, c.embedded);
    for (const auto& [name, bytes] : c.beside)
      writeBytes((music / c.song).parent_path() / name, bytes);
  }
  const auto outcomes = importAll();
  const auto records = recordsBySource(catalogue());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.song);
    const std::string source = (music / c.song).string();
    const ImportOutcome& outcome = outcomes.at(source);
    ASSERT_EQ(outcome.kind, ImportOutcome::Kind::Added) << outcome.why;
    EXPECT_EQ(outcome.hasCover, !c.cover.empty());
    const nlohmann::json& record = records.at(source);
    if (c.cover.empty()) {
      EXPECT_FALSE(record.contains("cover"));
      continue;
    }
    const std::string cover = record["cover"];
    EXPECT_TRUE(cover.starts_with("covers/")) << cover;
    EXPECT_TRUE(cover.ends_with(c.cover == jpeg ? ".jpg" : ".png")) << cover;
    EXPECT_EQ(readBytes(data / cover), c.cover);
  }
  // Each cover a file of its own, and the loader finds them.
  const CatalogueLoad load = loadCatalogue(catalogue(), audio::readClipHeader);
  ASSERT_TRUE(load.passesChecks()) << load.error;
  std::set<std::string> covers;
  for (const Song& song : load.data.songs)
    if (!song.cover.empty()) covers.insert(song.cover);
  EXPECT_EQ(covers.size(), 5u);
  for (const std::string& cover : covers) EXPECT_TRUE(fs::exists(cover)) << cover;
}

}  // namespace
