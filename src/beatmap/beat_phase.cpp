#include "beatmap/beat_phase.h"

#include "beatmap/attacks.h"

namespace beatmap {
namespace {

// The in-between moments are the louder when, in each of the two bands, their energy rises at
// least this many times as much as on the beats, over the whole song. On the labelled songs
// whose beat is right, the weaker of the two bands gives 0.9 at most (kicks on the "and"s make
// the low band alone reach 2.6); a chain half a beat off on off-beat hats gives 3.5.
constexpr double kLouderPhase = 2.0;

}  // namespace

std::vector<double> onTheLouderPhase(const std::vector<double>& beats, const BandOnsets& bands) {
  if (beats.size() < 8) return beats;
  std::vector<double> between;
  for (std::size_t i = 0; i + 1 < beats.size(); ++i)
    between.push_back(0.5 * (beats[i] + beats[i + 1]));
  between.push_back(beats.back() + 0.5 * (beats.back() - beats[beats.size() - 2]));
  for (const OnsetCurve* band : {&bands.lowEnergy, &bands.midEnergy}) {
    double on = 0.0, off = 0.0;
    for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
      on += energyRise(*band, beats[i]);
      off += energyRise(*band, between[i]);
    }
    if (off < kLouderPhase * on || off <= 0.0) return beats;
  }
  return between;
}

}  // namespace beatmap
