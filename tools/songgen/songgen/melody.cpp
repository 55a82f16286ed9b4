// The lead: a hook that plays on the beats of the map wherever the lead carries it (choruses and
// drops), so the player runs to the tune. Motifs are runs of scale-step moves; a four-bar phrase
// plays motif A, B, A, then a cadence C, with strong beats drawn to the bar's chord and the
// phrase ending on its root or third. Every chorus gets the same motifs, so the hook returns.
#include <algorithm>
#include <cmath>

#include "songgen/score.h"

namespace songgen {
namespace {

using Motif = std::vector<int>;

Motif makeMotif(Rng& rng) {
  // Mostly steps, some thirds, now and then a repeat or a leap of a fourth.
  static const std::vector<int> kMoves = {-1, 1, -1, 1, -1, 1, -2, 2, -2, 2, 0, 0, -3, 3};
  Motif m;
  for (int k = 0; k < 16; ++k) m.push_back(rng.pick(kMoves));
  return m;
}

// The chord tone (in scale steps, any octave) nearest to `step`; `rootOrThird` limits the pick.
int nearestChordTone(int step, int degree, bool rootOrThird) {
  int best = step;
  int bestDistance = 100;
  const std::vector<int> tones =
      rootOrThird ? std::vector<int>{degree, degree + 2} : chordSteps(degree, false);
  for (int tone : tones) {
    for (int octave = -3; octave <= 3; ++octave) {
      const int candidate = tone + octave * 7;
      const int d = std::abs(candidate - step);
      if (d < bestDistance) {
        bestDistance = d;
        best = candidate;
      }
    }
  }
  return best;
}

}  // namespace

void writeLead(Score& score, Rng rng) {
  const Style& st = score.style;
  const Scale& scale = score.song.scale;
  const int leadTonic = 72 + 12 * st.leadSound.octave;
  constexpr int kLowStep = -1, kHighStep = 8;  // the lead's range, in scale steps from its tonic
  const Motif motifs[3] = {makeMotif(rng), makeMotif(rng), makeMotif(rng)};

  const int bars = static_cast<int>(score.plan.bars.size());
  int step = 4;  // start on the fifth above the tonic
  for (int b = 0; b < bars; ++b) {
    const BarPlan& bar = score.plan.bars[static_cast<std::size_t>(b)];
    if (bar.carrier != MapCarrier::Lead) continue;
    if (bar.inSection == 0) step = 4;
    const int slot = bar.inSection % 4;
    const Motif& motif = motifs[slot == 3 ? 2 : slot % 2];
    const bool cadence = slot == 3 || bar.inSection + 1 == bar.sectionBars;
    const std::size_t count = bar.mapSteps.size();
    for (std::size_t i = 0; i < count; ++i) {
      const int s = bar.mapSteps[i];
      if (i > 0) step += motif[(i - 1) % motif.size()];
      // Keep within range by turning back, as a singer would.
      if (step > kHighStep) step -= 2 * (step - kHighStep);
      if (step < kLowStep) step += 2 * (kLowStep - step);
      const bool strong = s == 0 || s == 8;
      const bool last = i + 1 == count;
      if (strong || (cadence && last)) step = nearestChordTone(step, bar.chord, cadence && last);
      step = std::clamp(step, kLowStep, kHighStep);

      const int next =
          last ? (bar.fillSteps.empty() ? 16 : bar.fillSteps.front()) : bar.mapSteps[i + 1];
      const double beats = (next - s) * 0.25 * (last && cadence ? 0.95 : 0.85);
      const float velocity =
          (strong ? 0.95f : 0.82f) * static_cast<float>(rng.uniform(0.95, 1.0)) * st.mix.lead;
      score.add(Instrument::Lead, Score::at(b, s), beats,
                static_cast<float>(scale.pitch(step, leadTonic)), velocity, 0.05f);
    }
  }
}

}  // namespace songgen
