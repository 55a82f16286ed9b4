// Decoding at the authored level: what the stream hands to the mixer is what the file holds, for
// integer PCM sample for sample, for float data scaled to 16 bits and clipped (never wrapped, and
// never turned up to the file's own peak).
#include "audio/sound_stream.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

constexpr int kRate = 44100;

std::vector<std::int16_t> decodeWhole(const std::string& path) {
  std::string error;
  auto stream = audio::SoundStream::open(path, error);
  EXPECT_TRUE(stream) << error;
  std::vector<std::int16_t> all, piece;
  // Small pieces, so the reads cross many of libsndfile's own blocks.
  while (stream && stream->read(1000, false, piece) > 0)
    all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// A stereo file of `samples` (interleaved) in `format`.
template <typename Sample>
void write(const std::string& path, int format, const std::vector<Sample>& samples) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_TRUE(file) << sf_strerror(nullptr);
  const auto frames = static_cast<sf_count_t>(samples.size() / 2);
  if constexpr (std::is_same_v<Sample, short>)
    sf_writef_short(file, samples.data(), frames);
  else
    sf_writef_float(file, samples.data(), frames);
  sf_close(file);
}

// A 441 Hz tone of `peak` (of full scale) with a little noise, `seconds` long, as float samples.
std::vector<float> tone(double peak, double seconds) {
  std::vector<float> samples;
  std::uint32_t noise = 1;
  for (int f = 0; f < static_cast<int>(seconds * kRate); ++f) {
    noise = noise * 1664525u + 1013904223u;
    const double wobble = 0.02 * (static_cast<double>(noise >> 8) / (1u << 24) - 0.5);
    const double v = peak * (0.98 * std::sin(2.0 * M_PI * 441.0 * f / kRate) + wobble);
    samples.push_back(static_cast<float>(v));
    samples.push_back(static_cast<float>(-v));
  }
  return samples;
}

int peakOf(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

class SoundStreamTest : public ::testing::Test {
 protected:
  test_support::TempFolder dir_{"pulserun-stream"};
};

TEST_F(SoundStreamTest, SixteenBitSamplesComeOutExactlyAsStored) {
  // Quiet ones too: a file at -20 dBFS plays at -20 dBFS.
  std::vector<short> stored = {0, 1, -1, 3277, -3277, 32767, -32768, 12345, -54, 200};
  for (int f = 0; f < 5000; ++f) stored.push_back(static_cast<short>((f * 37) % 6554 - 3277));
  const std::string path = (dir_ / "pcm16.wav").string();
  write(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, stored);
  const std::vector<std::int16_t> decoded = decodeWhole(path);
  ASSERT_EQ(decoded.size(), stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i)
    ASSERT_EQ(decoded[i], stored[i]) << "sample " << i;
}

TEST_F(SoundStreamTest, FloatSamplesAreScaledTo16BitsAndClippedNeverNormalised) {
  // A file peaking at 0.4 (-8 dBFS), as the button click is authored, with a few samples past
  // full scale that must clip rather than wrap around.
  std::vector<float> stored = tone(0.4, 0.5);
  for (float v : {1.5f, -2.0f, 1.0f, -1.0f, 0.999f, 0.0f}) stored.insert(stored.end(), {v, v});
  const std::string path = (dir_ / "float.wav").string();
  write(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, stored);
  const std::vector<std::int16_t> decoded = decodeWhole(path);
  ASSERT_EQ(decoded.size(), stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const long expected = std::clamp(std::lrint(stored[i] * 32768.0), -32768L, 32767L);
    ASSERT_EQ(decoded[i], expected) << "sample " << i << " (" << stored[i] << ")";
  }
}

TEST_F(SoundStreamTest, AnOggVorbisFilePlaysAtItsAuthoredLevel) {
  const std::string quiet = (dir_ / "quiet.ogg").string();
  write(quiet, SF_FORMAT_OGG | SF_FORMAT_VORBIS, tone(0.4, 1.0));
  // What libsndfile decodes from the file, as floats, is what the stream hands on.
  std::vector<float> inFile(static_cast<std::size_t>(2 * kRate));
  SF_INFO info{};
  SNDFILE* file = sf_open(quiet.c_str(), SFM_READ, &info);
  ASSERT_TRUE(file);
  inFile.resize(static_cast<std::size_t>(sf_readf_float(file, inFile.data(), kRate) * 2));
  sf_close(file);
  const std::vector<std::int16_t> decoded = decodeWhole(quiet);
  ASSERT_EQ(decoded.size(), inFile.size());
  for (std::size_t i = 0; i < inFile.size(); ++i)
    ASSERT_EQ(decoded[i], std::lrint(inFile[i] * 32768.0)) << "sample " << i;
  EXPECT_NEAR(peakOf(decoded), 0.4 * 32768, 0.03 * 32768) << "about -8 dBFS, not full scale";

  // Vorbis can carry samples past full scale: they clip, where 16-bit reads would wrap around.
  const std::string loud = (dir_ / "loud.ogg").string();
  write(loud, SF_FORMAT_OGG | SF_FORMAT_VORBIS, tone(1.5, 0.5));
  const std::vector<std::int16_t> clipped = decodeWhole(loud);
  int jumps = 0;
  for (std::size_t i = 2; i < clipped.size(); ++i)
    jumps += std::abs(clipped[i] - clipped[i - 2]) > 20000;  // a 441 Hz tone never jumps so
  EXPECT_EQ(jumps, 0);
  EXPECT_EQ(peakOf(clipped), 32768);
}

}  // namespace
