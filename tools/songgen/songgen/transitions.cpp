// Transitions between sections: a riser over the two bars before a chorus or drop, and a low
// impact on the first beat of a drop or of a chorus that follows a breakdown.
#include "songgen/score.h"

namespace songgen {

void writeTransitions(Score& score, Rng rng) {
  const MixLevels& mix = score.style.mix;
  const auto& bars = score.plan.bars;
  for (std::size_t b = 1; b < bars.size(); ++b) {
    const BarPlan& bar = bars[b];
    if (bar.inSection != 0) continue;
    const BarPlan& before = bars[b - 1];
    const bool lifts = bar.kind == SectionKind::Chorus || bar.kind == SectionKind::Drop;
    if (!lifts || before.energy >= bar.energy) continue;
    const int from = static_cast<int>(b) - std::min(2, before.sectionBars);
    const float level = (before.kind == SectionKind::Breakdown ? 0.8f : 0.5f) * mix.fx;
    score.add(Instrument::Riser, Score::at(from, 0), (static_cast<int>(b) - from) * kBeatsPerBar,
              60.0f, level * static_cast<float>(rng.uniform(0.9, 1.0)));
    if (bar.kind == SectionKind::Drop || before.kind == SectionKind::Breakdown) {
      score.add(Instrument::Impact, Score::at(static_cast<int>(b), 0), 4.0, 60.0f, mix.fx * 1.6f);
    }
  }
}

}  // namespace songgen
