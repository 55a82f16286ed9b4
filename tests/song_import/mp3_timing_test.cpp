// One song as FLAC and as MP3 gives the same beats, within 2 ms: the MP3 encoder's delay and
// padding (told by its LAME/Xing header) are dropped when it is decoded, by the import and by the
// game's clip reader alike.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

TEST(Mp3Timing, TheSameSongAsFlacAndMp3HasTheSameBeats) {
  test_support::TempFolder music{"pulserun-music"}, data{"pulserun-data"};
  // The loop starts after half a second of nothing, so a delay would show at its first kick.
  const beat_test::SyntheticSong song =
      beat_test::drumLoop({.bpm = 123, .seconds = 24, .silenceBefore = 0.5});
  beat_test::writeSound(music / "song.flac", song.samples, 44100, 1, kFlac);
  beat_test::writeSound(music / "song.mp3", song.samples, 44100, 1, kMp3);

  // Decoded sample for sample where the FLAC is, and as long.
  const auto flac = std::get<beatmap::DecodedAudio>(beatmap::decodeAudioFile(music / "song.flac"));
  const auto mp3 = std::get<beatmap::DecodedAudio>(beatmap::decodeAudioFile(music / "song.mp3"));
  EXPECT_EQ(mp3.samples.size(), flac.samples.size());
  EXPECT_NEAR(static_cast<double>(firstKick(mp3.samples)),
              static_cast<double>(firstKick(flac.samples)), 0.002 * 44100);
  // The game plays the clip it reads the same way: the same length.
  const auto clip = std::get<engine::AudioClip>(audio::readClipHeader(music / "song.mp3"));
  EXPECT_EQ(static_cast<std::size_t>(clip.frames), flac.samples.size());

  // Nor does the game's stream drift when it goes on from a point (after a pause or a stall):
  // a little before a kick, the kick comes where the whole decode has it. (The first frame after
  // a seek may sound a little off, as the decoder has not heard the ones before it; the kick
  // falls past that.)
  std::string error;
  const std::unique_ptr<audio::SoundStream> stream =
      audio::SoundStream::open((music / "song.mp3").string(), error);
  ASSERT_TRUE(stream) << error;
  for (const double beat : {song.beats[3], song.beats[20], song.beats[41]}) {
    const auto from = static_cast<std::int64_t>((beat - 0.1) * 44100);
    stream->seek(from);
    std::vector<std::int16_t> heard;
    ASSERT_EQ(stream->read(8192, false, heard), 8192);
    float worst = 0;
    for (std::size_t i = 3000; i < heard.size(); ++i)
      worst = std::max(
          worst, std::fabs(heard[i] / 32768.0f - mp3.samples[static_cast<std::size_t>(from) + i]));
    EXPECT_LT(worst, 1e-3f) << "going on from " << beat - 0.1 << " s";
  }

  const std::vector<float> fromFlac = importedBeats(music / "song.flac", data / "f.json");
  const std::vector<float> fromMp3 = importedBeats(music / "song.mp3", data / "m.json");
  ASSERT_EQ(fromMp3.size(), fromFlac.size());
  ASSERT_GT(fromFlac.size(), 40u);
  for (std::size_t i = 0; i < fromFlac.size(); ++i)
    EXPECT_NEAR(fromMp3[i], fromFlac[i], 0.002) << "beat " << i;
}

}  // namespace
