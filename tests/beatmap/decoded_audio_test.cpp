// Decoding for analysis: channels averaged to one at the file's own rate, a stream cut short
// decoded as far as it goes, and a file that is not audio refused with a message naming it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "beatmap/decoded_audio.h"
#include "beatmap/synthetic_song.h"
#include "support/temp_folder.h"

using ::testing::HasSubstr;

namespace {

TEST(DecodedAudio, AveragesTheChannelsAtTheFilesRate) {
  // The folder comes from the test support code, and both the write and the decode below use the
  // same path inside it.
  test_support::TempFolder dir;
  // Left 0.5, right -0.25, at 22.05 kHz.
  std::vector<float> stereo;
  // One left and right pair per frame, interleaved: 22050 pairs make 44100 floats, which last one
  // second at this rate.
  for (int i = 0; i < 22050; ++i) stereo.insert(stereo.end(), {0.5f, -0.25f});
  beat_test::writeWav(dir / "stereo.wav", stereo, 22050.0, 2);
  auto r = beatmap::decodeAudioFile(dir / "stereo.wav");
  // The message after << is evaluated only when the assertion fails, so std::get<std::string>
  // never runs on a successful decode, where it would throw.
  ASSERT_TRUE(std::holds_alternative<beatmap::DecodedAudio>(r)) << std::get<std::string>(r);
  const auto& audio = std::get<beatmap::DecodedAudio>(r);
  EXPECT_EQ(audio.sampleRate, 22050.0);
  EXPECT_EQ(audio.channels, 2);
  ASSERT_EQ(audio.samples.size(), 22050u);
  // (0.5 - 0.25) / 2 = 0.125. The WAV holds 16-bit samples, so the value comes back rounded and
  // needs a tolerance.
  EXPECT_NEAR(audio.samples[100], 0.125f, 1e-3f);
  EXPECT_DOUBLE_EQ(audio.seconds(), 1.0);
}

// An Ogg stream cut inside a page claims a length of millions of years: the part that is there
// decodes, and nothing is reserved for the rest.
TEST(DecodedAudio, AnOggStreamCutShortDecodesWhatItHolds) {
  test_support::TempFolder dir;
  beat_test::writeSound(dir / "whole.ogg", beat_test::drumLoop({.bpm = 120, .seconds = 8}).samples,
                        44100.0, 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  std::ifstream in(dir / "whole.ogg", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::ofstream(dir / "half.ogg", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  auto r = beatmap::decodeAudioFile(dir / "half.ogg");
  ASSERT_TRUE(std::holds_alternative<beatmap::DecodedAudio>(r)) << std::get<std::string>(r);
  EXPECT_GT(std::get<beatmap::DecodedAudio>(r).seconds(), 1.0);
  EXPECT_LT(std::get<beatmap::DecodedAudio>(r).seconds(), 8.0);
}

TEST(DecodedAudio, RefusesWhatIsNotAudio) {
  test_support::TempFolder dir;
  std::ofstream(dir / "notes.txt") << "not a song\n";
  const struct {
    std::filesystem::path file;
    const char* says;
  } cases[] = {
      {dir / "notes.txt", "is not an audio file the game can read (WAV, OGG, FLAC or MP3)"},
      {dir / "missing.ogg", "does not exist"},
      {dir.path(), "is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = beatmap::decodeAudioFile(c.file);
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_THAT(std::get<std::string>(r), HasSubstr(c.says));
  }
}

}  // namespace
