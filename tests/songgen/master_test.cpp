// The master stage: the song comes to its loudness, no sample passes the ceiling, and the
// limiter touches only the neighbourhood of a peak.
#include <gtest/gtest.h>

#include <cmath>

#include "songgen/audio_file.h"
#include "songgen/master.h"

using namespace songgen;

namespace {

TEST(Master, LimitsPeaksAndLeavesTheRestAlone) {
  // A quiet tone with one loud burst in the middle.
  StereoBuffer mix(kSampleRate * 4);
  const std::size_t burst = kSampleRate * 2;
  for (std::size_t i = 0; i < mix.frames(); ++i) {
    const float x = 0.05f * std::sin(static_cast<float>(i) * 0.03f);
    mix.left[i] = x;
    mix.right[i] = -x;
  }
  for (std::size_t i = burst; i < burst + 400; ++i) mix.left[i] += (i % 2 ? 0.9f : -0.9f);
  const StereoBuffer before = mix;

  const MasterReport report = master(mix, -24.0);
  EXPECT_LE(peakOf(mix), kCeiling);
  EXPECT_FLOAT_EQ(report.peak, peakOf(mix));
  EXPECT_LT(report.deepestCutDb, -3.0);

  // Far from the burst every sample has only the normalising gain.
  const double gain = std::pow(10.0, report.gainDb / 20.0);
  for (std::size_t i : {std::size_t{1000}, burst - kSampleRate / 2, burst + kSampleRate}) {
    EXPECT_NEAR(mix.left[i], before.left[i] * gain, 1e-5) << "sample " << i;
    EXPECT_NEAR(mix.right[i], before.right[i] * gain, 1e-5) << "sample " << i;
  }
}

}  // namespace
