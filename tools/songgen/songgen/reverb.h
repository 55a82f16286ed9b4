#pragma once
// A room for the send bus: the classic eight parallel damped combs and four series all-passes per
// side (after Jezar's Freeverb), the right side's delays a little longer for width.

#include <vector>

#include "songgen/audio_buffer.h"

namespace songgen {

struct ReverbSettings {
  float roomSize = 0.82f;  // comb feedback
  float damping = 0.35f;   // high-frequency loss in the combs
};

// Returns the wet signal of `send` (same length); the caller mixes it in.
StereoBuffer reverb(const StereoBuffer& send, const ReverbSettings& settings = {});

}  // namespace songgen
