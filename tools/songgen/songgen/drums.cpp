// The drum part: the style's patterns at each bar's energy, a kick under every mapped beat the
// pattern leaves bare (where the drums carry the map), crashes on section starts, fills into the
// next section, and the final hit.
#include <algorithm>

#include "songgen/score.h"

namespace songgen {
namespace {

bool hits(const char* pattern, int step) {
  return pattern && pattern[0] && patternVelocity(pattern[step]) > 0.0f;
}

void play(Score& score, Rng& rng, int bar, const char* pattern, Instrument instrument, float level,
          float pan, int until = 16) {
  if (!pattern || !pattern[0]) return;
  for (int s = 0; s < 16 && s < until; ++s) {
    const float v = patternVelocity(pattern[s]);
    if (v <= 0.0f) continue;
    const float human = static_cast<float>(rng.uniform(0.94, 1.06));
    score.add(instrument, Score::at(bar, s), 0.25, 60.0f, std::min(1.0f, v * human) * level, pan);
  }
}

}  // namespace

void writeDrums(Score& score, Rng rng) {
  const Style& st = score.style;
  const MixLevels& mix = st.mix;
  const bool toms = st.snareVoice == Instrument::Rim;  // soft styles fill on toms, not a snare
  const int bars = static_cast<int>(score.plan.bars.size());
  for (int b = 0; b < bars; ++b) {
    const BarPlan& bar = score.plan.bars[static_cast<std::size_t>(b)];
    const auto e = static_cast<std::size_t>(bar.energy);
    const auto hatEnergy =
        bar.energy == 0 ? 0
                        : static_cast<std::size_t>(std::min(bar.energy + (bar.lift ? 1 : 0), 4));
    const int fillFrom = bar.fillSteps.empty() ? 16 : bar.fillSteps.front();

    play(score, rng, b, st.kick[e], Instrument::Kick, mix.kick, 0.0f);
    play(score, rng, b, st.snare[e], st.snareVoice, mix.snare, -0.05f, fillFrom);
    play(score, rng, b, st.hats[hatEnergy], Instrument::ClosedHat, mix.hats, 0.25f);
    play(score, rng, b, st.openHats[hatEnergy], Instrument::OpenHat, mix.hats * 0.8f, 0.3f);
    const float percPan = st.percVoice == Instrument::Ride ? 0.35f : -0.35f;
    play(score, rng, b, st.perc[e], st.percVoice, mix.perc, percPan);

    if (bar.carrier == MapCarrier::Drums) {
      for (int s : bar.mapSteps) {
        if (!hits(st.kick[e], s) && !hits(st.snare[e], s)) {
          score.add(Instrument::Kick, Score::at(b, s), 0.25, 60.0f, 0.85f * mix.kick);
        }
      }
    }
    // Every new section after the first lands on a cymbal, a breakdown's too: the player hears
    // the downbeat even where the drums stop.
    if (bar.inSection == 0 && bar.section > 0) {
      score.add(Instrument::Crash, Score::at(b, 0), 1.0, 60.0f, 0.55f * mix.hats / 0.35f, 0.0f);
    }
    const auto fills = static_cast<float>(bar.fillSteps.size());
    for (std::size_t i = 0; i < bar.fillSteps.size(); ++i) {
      const float rise = 0.5f + 0.5f * static_cast<float>(i + 1) / fills;
      const int s = bar.fillSteps[i];
      if (toms) {
        const float pitch = 57.0f - 12.0f * static_cast<float>(i) / fills;
        score.add(Instrument::Tom, Score::at(b, s), 0.25, pitch, rise * 0.8f,
                  0.4f - 0.8f * static_cast<float>(i) / fills);
      } else {
        score.add(Instrument::Snare, Score::at(b, s), 0.25, 60.0f, rise * mix.snare, -0.05f);
      }
    }
  }
  // The final hit.
  score.add(Instrument::Kick, Score::at(bars, 0), 0.25, 60.0f, mix.kick);
  score.add(Instrument::Crash, Score::at(bars, 0), 1.0, 60.0f, 0.7f * mix.hats / 0.35f);
}

}  // namespace songgen
