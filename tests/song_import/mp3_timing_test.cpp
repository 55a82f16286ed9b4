// One song as FLAC and as MP3 gives the same beats, within 2 ms, and plays at the same time: the
// MP3 encoder's delay and padding (told by its LAME/Xing header, or by an iTunes comment) are
// dropped by the import, the catalogue's clip reader and the game's stream alike.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <taglib/commentsframe.h>

#include <cstdlib>

#include "audio/mp3_priming.h"
#include "audio/sndfile_clip_reader.h"
#include "audio/sound_stream.h"
#include "beatmap/decoded_audio.h"
#include "catalogue/beat_time_string.h"
#include "song_files.h"
#include "song_import/import_queue.h"
#include "support/temp_folder.h"

namespace {

using namespace import_test;

std::vector<float> importedBeats(const fs::path& file, const fs::path& catalogue) {
  song_import::ImportQueue queue(importInto(catalogue));
  queue.add({file});
  queue.wait();
  const auto outcomes = queue.takeFinished();
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.at(0).kind, song_import::ImportOutcome::Kind::Added) << outcomes.at(0).why;
  return parseBeatTimes(readJson(catalogue)["songs"][0]["s_TimeBeat"].get<std::string>());
}

// Where the first kick of the drum loop starts, in samples: the first one past half the peak.
std::size_t firstKick(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (std::fabs(samples[i]) > peak / 2) return i;
  return samples.size();
}

// `mp3` is timed as `flac`, the same song: the clip's length, the stream from its start and
// going on from a point, and the beats the import finds.
void expectTimedLikeFlac(const beat_test::SyntheticSong& song, const fs::path& flac,
                         const fs::path& mp3, const fs::path& data) {
  const auto reference = std::get<beatmap::DecodedAudio>(beatmap::decodeAudioFile(flac));
  const auto clip = std::get<engine::AudioClip>(audio::readClipHeader(mp3));
  EXPECT_EQ(static_cast<std::size_t>(clip.frames), reference.samples.size());

  std::string error;
  const std::unique_ptr<audio::SoundStream> stream = audio::SoundStream::open(mp3.string(), error);
  ASSERT_TRUE(stream) << error;
  std::vector<std::int16_t> whole;
  stream->read(stream->frames(), false, whole);
  EXPECT_EQ(whole.size(), reference.samples.size());
  std::vector<float> heard(whole.begin(), whole.end());
  EXPECT_NEAR(static_cast<double>(firstKick(heard)),
              static_cast<double>(firstKick(reference.samples)), 0.002 * 44100);
  // Going on from a point (after a pause or a stall), a little before a kick, the kick comes
  // where the stream from the start has it. (The first frame after a seek may sound a little off,
  // as the decoder has not heard the ones before it; the kick falls past that.)
  for (const double beat : {song.beats[3], song.beats[20], song.beats[41]}) {
    const auto from = static_cast<std::int64_t>((beat - 0.1) * 44100);
    stream->seek(from);
    std::vector<std::int16_t> again;
    ASSERT_EQ(stream->read(8192, false, again), 8192);
    int worst = 0;
    for (std::size_t i = 3000; i < again.size(); ++i)
      worst = std::max(worst, std::abs(again[i] - whole[static_cast<std::size_t>(from) + i]));
    EXPECT_LE(worst, 32) << "going on from " << beat - 0.1 << " s";
  }

  const std::vector<float> fromFlac = importedBeats(flac, data / "flac.json");
  const std::vector<float> fromMp3 = importedBeats(mp3, data / "mp3.json");
  ASSERT_EQ(fromMp3.size(), fromFlac.size());
  ASSERT_GT(fromFlac.size(), 40u);
  for (std::size_t i = 0; i < fromFlac.size(); ++i)
    EXPECT_NEAR(fromMp3[i], fromFlac[i], 0.002) << "beat " << i;
}

// The loop starts after half a second of nothing, so a delay would show at its first kick.
beat_test::SyntheticSong lateLoop() {
  return beat_test::drumLoop({.bpm = 123, .seconds = 24, .silenceBefore = 0.5});
}

// libsndfile's LAME encoder writes the LAME/Xing header, and its decoder (mpg123) reads it.
TEST(Mp3Timing, AnMp3WithALameHeaderIsTimedAsTheFlac) {
  test_support::TempFolder music{"pulserun-music"}, data{"pulserun-data"};
  const beat_test::SyntheticSong song = lateLoop();
  beat_test::writeSound(music / "song.flac", song.samples, 44100, 1, kFlac);
  beat_test::writeSound(music / "song.mp3", song.samples, 44100, 1, kMp3);
  expectTimedLikeFlac(song, music / "song.flac", music / "song.mp3", data.path());
}

// SoX writes no LAME header: the decoder leaves LAME's 576 samples and its own 529 in, unless an
// iTunes comment says where the music is.
TEST(Mp3Timing, AnMp3WithAnItunesCommentIsTimedAsTheFlac) {
  test_support::TempFolder music{"pulserun-music"}, data{"pulserun-data"};
  const beat_test::SyntheticSong song = lateLoop();
  beat_test::writeSound(music / "song.flac", song.samples, 44100, 1, kFlac);
  beat_test::writeSound(music / "song.wav", song.samples);
  const fs::path mp3 = music / "song.mp3";
  if (std::system(("sox -q " + (music / "song.wav").string() + " " + mp3.string() + " 2>/dev/null")
                      .c_str()) != 0)
    GTEST_SKIP() << "sox cannot write MP3 here (scripts/install-deps installs it)";
  const auto untrimmed = std::get<beatmap::DecodedAudio>(beatmap::decodeAudioFile(mp3));
  const std::size_t late = firstKick(untrimmed.samples) - firstKick(song.samples);
  EXPECT_NEAR(static_cast<double>(late), 576 + 529, 44) << "the delay is left in";
  // Without a Xing header libsndfile only estimates the frames (from the size and bit rate, past
  // the end here): the clip is as long as what decodes, not refused as cut short.
  const auto headerless = audio::readClipHeader(mp3);
  ASSERT_TRUE(std::holds_alternative<engine::AudioClip>(headerless))
      << std::get<std::string>(headerless);
  EXPECT_EQ(static_cast<std::size_t>(std::get<engine::AudioClip>(headerless).frames),
            untrimmed.samples.size());

  char text[96];
  std::snprintf(text, sizeof text, " 00000000 00000240 %08zX %016zX 00000000 00000000",
                untrimmed.samples.size() - 576 - 529 - song.samples.size(), song.samples.size());
  {
    TagLib::MPEG::File file(mp3.c_str());
    auto* comment = new TagLib::ID3v2::CommentsFrame(TagLib::String::Latin1);  // the tag owns it
    comment->setDescription("iTunSMPB");
    comment->setText(text);
    file.ID3v2Tag(true)->addFrame(comment);
    file.save();
  }
  expectTimedLikeFlac(song, music / "song.flac", mp3, data.path());
}

TEST(Mp3Timing, TheItunesCommentIsReadFromTheTag) {
  const auto tag = [](const std::string& frames) {
    const std::size_t size = frames.size();
    std::string header = "ID3\x03";
    header += std::string("\0\0", 2);
    for (int shift : {21, 14, 7, 0}) header += static_cast<char>((size >> shift) & 0x7f);
    return header + frames;
  };
  const std::string comment = std::string("COMM....\0\0\0eng", 15) + std::string("iTunSMPB\0", 9);
  const struct {
    std::string file;
    std::optional<std::pair<std::int64_t, std::int64_t>> priming;  // delay, length
  } cases[] = {
      {tag(comment + " 00000000 00000840 000001C0 0000000000046E00 00000000"), {{0x840, 0x46E00}}},
      {tag(comment + " 00000000 00000240 000002c4 00000000000a1b2c"), {{0x240, 0xa1b2c}}},
      {tag(comment + " 00000000 00000240"), std::nullopt},  // no length
      {tag(comment + " 00000000 00000240 00000000 0000000000000000"), std::nullopt},
      {tag(comment + " not figures"), std::nullopt},
      {tag(comment + " 00000000 7FFFFFFFFFFFFFFF 00000000 7FFFFFFFFFFFFFFF"), std::nullopt},
      {tag("TIT2 some title iTunSMP"), std::nullopt},
      {"fLaC" + comment + " 00000000 00000840 000001C0 0000000000046E00", std::nullopt},
      // The comment past the tag's end is not the tag's.
      {tag("TIT2") + comment + " 00000000 00000840 000001C0 0000000000046E00", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::optional<audio::ItunesPriming> read = audio::readItunesPriming(c.file);
    ASSERT_EQ(read.has_value(), c.priming.has_value());
    if (!read) continue;
    EXPECT_EQ(read->delay, c.priming->first);
    EXPECT_EQ(read->length, c.priming->second);
  }
}

}  // namespace
