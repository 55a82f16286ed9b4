// The short sounds: the metronome clicks exactly on its beats and is silent between them; the
// button click is short, and neither clips.
#include "songgen/sound_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Finds the largest absolute sample of either channel within a span of seconds, and the tests use
// it to show where the metronome and button click sound and where they are silent.
float peakIn(const songgen::StereoBuffer& s, double from, double to) {
  float peak = 0.0f;
  // Converting a negative double to size_t is undefined, so a start before zero is raised first.
  const auto a = static_cast<std::size_t>(std::max(0.0, from) * songgen::kSampleRate);
  // An end past the sound is cut to its length, so 100.0 simply means all of it.
  const auto b = std::min(s.frames(), static_cast<std::size_t>(to * songgen::kSampleRate));
  for (std::size_t i = a; i < b; ++i)
    peak = std::max({peak, std::fabs(s.left[i]), std::fabs(s.right[i])});
  return peak;
}

TEST(SoundEffects, TheMetronomeClicksOnEachBeatAndNowhereElse) {
  const songgen::Metronome m = songgen::metronome(100.0, 20);
  ASSERT_EQ(m.beats.size(), 20u);
  for (std::size_t i = 0; i < m.beats.size(); ++i) {
    SCOPED_TRACE(i);
    // The first click comes one beat in, not at zero: 20 beats at 100 BPM run from 0.6 s to 12.0
    // s.
    EXPECT_NEAR(m.beats[i], 0.6 * static_cast<double>(i + 1), 1.0 / songgen::kSampleRate);
    EXPECT_LT(peakIn(m.sound, m.beats[i] - 0.2, m.beats[i]), 1e-4f) << "silence before the click";
    EXPECT_GT(peakIn(m.sound, m.beats[i], m.beats[i] + 0.005), 0.2f) << "a sharp start";
  }
  EXPECT_LT(peakIn(m.sound, 0.0, 100.0), 1.0f);
}

TEST(SoundEffects, TheButtonClickIsShortAndClean) {
  const songgen::StereoBuffer click = songgen::buttonClick();
  EXPECT_LT(static_cast<double>(click.frames()) / songgen::kSampleRate, 0.1);
  EXPECT_LT(peakIn(click, 0.0, 1.0), 1.0f);
  EXPECT_LT(peakIn(click, 0.075, 1.0), 0.01f) << "it has died away by its end: no click there";
}

}  // namespace
