#pragma once
// The master stage: bring the mix to the style's loudness, then limit it so that no sample goes
// past the ceiling. The limiter works on the whole song at once, so it can look ahead as far as
// it likes: the gain starts falling before a peak and is back up soon after, smoothly.

#include "songgen/audio_buffer.h"

namespace songgen {

// About -2 dBFS: room for the overshoot of the codec's band limit on limited peaks.
inline constexpr float kCeiling = 0.8f;

struct MasterReport {
  double gainDb = 0.0;        // the normalising gain
  double deepestCutDb = 0.0;  // the limiter's largest reduction (0 or negative)
  float peak = 0.0f;          // after limiting
};

MasterReport master(StereoBuffer& mix, double loudnessDb);

}  // namespace songgen
