// The bass: the style's pattern at each bar's energy, on the bar's chord, kept in the low octave
// (G1 to G2), and a long root under the final hit.
#include <algorithm>

#include "songgen/score.h"

namespace songgen {
namespace {

// The range spans thirteen semitones, one more than an octave, so a twelve-step shift from outside
// cannot jump over it: 44 folds to 32, and 48 to 36.
constexpr int kLowest = 31, kHighest = 43;

int fold(int pitch) {
  while (pitch > kHighest) pitch -= 12;
  while (pitch < kLowest) pitch += 12;
  return pitch;
}

}  // namespace

void writeBass(Score& score, Rng rng) {
  const Style& st = score.style;
  const Scale& scale = score.song.scale;
  const int bars = static_cast<int>(score.plan.bars.size());
  for (int b = 0; b < bars; ++b) {
    const BarPlan& bar = score.plan.bars[static_cast<std::size_t>(b)];
    const char* pattern = st.bass[static_cast<std::size_t>(bar.energy)];
    // A null or empty pattern rests the whole bar. Any other needs sixteen characters, because the
    // step loop does not look for a terminator.
    if (!pattern || !pattern[0]) continue;
    const int root = fold(scale.pitch(bar.chord, 48));
    for (int s = 0; s < 16; ++s) {
      const char c = pattern[s];
      int pitch = 0;
      switch (c) {
        case 'x':
          pitch = root;
          break;
        case 'o':
          pitch = root + 12;
          break;
        case '5':
          // The interval is measured unfolded and added to the folded root, so it keeps its size
          // even past kHighest: 55 over 48 puts 7 above the root.
          pitch = root + (scale.pitch(bar.chord + 4, 48) - scale.pitch(bar.chord, 48));
          break;
        case '3':
          pitch = root + (scale.pitch(bar.chord + 2, 48) - scale.pitch(bar.chord, 48));
          break;
        default:
          continue;
      }
      // Dashes lengthen the note but stop at the bar's end: "x---" holds four sixteenths, one beat
      // before the gate.
      int held = 1;
      while (s + held < 16 && pattern[s + held] == '-') ++held;
      const float velocity =
          (s % 4 == 0 ? 0.95f : 0.85f) * static_cast<float>(rng.uniform(0.95, 1.0));
      score.add(Instrument::Bass, Score::at(b, s), held * 0.25 * st.bassSound.gate,
                static_cast<float>(pitch), velocity * st.mix.bass);
    }
  }
  score.add(Instrument::Bass, Score::at(bars, 0), 4.0, static_cast<float>(fold(scale.pitch(0, 48))),
            st.mix.bass);
}

}  // namespace songgen
