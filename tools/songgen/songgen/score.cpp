/*
 * Places notes given in beats on the sample timeline and appends them to the caller's list, in
 * call order and not sorted by start. The chord voicing is a separate search that keeps no state:
 * the caller passes in the previous chord to get smooth movement.
 */
#include "songgen/score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace songgen {

void Score::add(Instrument instrument, double beat, double beats, float pitch, float velocity,
                float pan) {
  Note n;
  n.instrument = instrument;
  n.start = time.sample(beat);
  // Both ends go through the timeline, so swing and tempo shape the length; a note lasts at least
  // one sample.
  n.length = std::max<std::int64_t>(1, time.sample(beat + beats) - n.start);
  n.pitch = pitch;
  n.velocity = velocity;
  n.pan = pan;
  notes_.push_back(n);
}

float patternVelocity(char c) {
  switch (c) {
    case 'X':
      return 1.0f;
    case 'x':
      return 0.8f;
    case 'o':
      return 0.42f;
    default:
      return 0.0f;
  }
}

std::vector<int> voiceChord(const Scale& scale, int degree, bool seventh,
                            const std::vector<int>& previous) {
  constexpr int kTonicMidi = 60;
  constexpr int kLow = 52, kHigh = 76;
  std::vector<int> tones;
  for (int step : chordSteps(degree, seventh)) tones.push_back(scale.pitch(step, kTonicMidi));
  // Try each inversion in each octave that fits the range; keep the one that moves least.
  std::vector<int> best;
  double bestCost = 1e9;
  const int count = static_cast<int>(tones.size());
  for (int inversion = 0; inversion < count; ++inversion) {
    for (int shift = -24; shift <= 24; shift += 12) {
      std::vector<int> v;
      for (int k = 0; k < count; ++k) {
        int p = tones[static_cast<std::size_t>((k + inversion) % count)] + shift;
        // Tones moved past the top go up an octave, keeping v ascending so front and back are its
        // extremes. 60, 64, 67 in first inversion becomes 64, 67, 72.
        if (k + inversion >= count) p += 12;
        v.push_back(p);
      }
      if (v.front() < kLow || v.back() > kHigh) continue;
      double cost = 0.0;
      if (previous.empty()) {
        // The first chord aims for 57 to 67: C major as 60, 64, 67 costs 3 + 0.
        cost = std::abs(v.front() - 57) + std::abs(v.back() - 67);
      } else {
        for (std::size_t k = 0; k < v.size(); ++k) {
          // When a seventh follows a triad, the extra tone is measured against the triad's last
          // one.
          cost += std::abs(v[k] - previous[std::min(k, previous.size() - 1)]);
        }
      }
      if (cost < bestCost) {
        bestCost = cost;
        best = v;
      }
    }
  }
  return best.empty() ? tones : best;
}

}  // namespace songgen
