#include "beatmap/attacks.h"
#include "beatmap/upper_median.h"

#include <algorithm>
#include <cmath>

namespace beatmap {
namespace {

// The energy after a beat is measured over this, against the same length just before it; a small
// margin on either side of the beat allows for where in its first hop a sound starts.
constexpr double kSpan = 0.040, kMargin = 0.005;
// An attack raises a band's energy by at least this much (4x, 6 dB). A ringing chord and its
// echoes stay within 3 dB from beat to beat; kicks, snares, hats and new chords rise by 6 to 80.
constexpr double kRise = 4.0;
// A band this far under its typical level on the song's beats (40 dB) is silence, where any
// ripple is a rise.
constexpr double kAudible = 1e-4;

double meanOver(const OnsetCurve& c, double from, double to) {
  const auto lo = static_cast<long>(std::ceil(c.indexAt(from)));
  const auto hi = static_cast<long>(std::floor(c.indexAt(to)));
  double sum = 0.0;
  long n = 0;
  for (long i = std::max(0L, lo); i <= hi && i < static_cast<long>(c.size()); ++i, ++n)
    sum += c.values[static_cast<std::size_t>(i)];
  return n > 0 ? sum / static_cast<double>(n) : 0.0;
}

// From beat to beat a ring may swell by this much (3 dB), and over the ring it falls by this
// much at least (6 dB).
constexpr double kRingRipple = 2.0, kRingFall = 0.25;
// A run of this many beats or more must keep falling along its length, not only after the hit:
// its later half at most this share of its earlier (the labelled songs' rings give 0.03 to 0.57;
// a tracker module's outro of soft notes 0.95 to 1.05).
constexpr std::size_t kLongRing = 5;
constexpr double kRingKeepsFalling = 0.75;

}  // namespace

std::vector<bool> attacksAt(const std::vector<double>& beats, const BandOnsets& bands) {
  std::vector<bool> attack(beats.size(), false);
  for (const OnsetCurve* band : {&bands.lowEnergy, &bands.midEnergy, &bands.highEnergy}) {
    std::vector<double> after(beats.size()), before(beats.size());
    for (std::size_t k = 0; k < beats.size(); ++k) {
      after[k] = meanOver(*band, beats[k] - kMargin, beats[k] + kSpan - kMargin);
      before[k] = meanOver(*band, beats[k] - kSpan - kMargin, beats[k] - kMargin);
    }
    const double audible = kAudible * upperMedian(after);
    for (std::size_t k = 0; k < beats.size(); ++k)
      if (after[k] > audible && after[k] >= kRise * before[k]) attack[k] = true;
  }
  return attack;
}

double energyRise(const OnsetCurve& band, double seconds) {
  const double after = meanOver(band, seconds - kMargin, seconds + kSpan - kMargin);
  const double before = meanOver(band, seconds - kSpan - kMargin, seconds - kMargin);
  return std::max(0.0, after - before);
}

bool ringsOut(const std::vector<double>& beats, std::size_t lastAttack, const BandOnsets& bands) {
  std::vector<double> loudness;
  for (std::size_t k = lastAttack; k < beats.size(); ++k) {
    double sum = 0.0;
    for (const OnsetCurve* band : {&bands.lowEnergy, &bands.midEnergy, &bands.highEnergy})
      sum += meanOver(*band, beats[k] - kMargin, beats[k] + kSpan - kMargin);
    loudness.push_back(sum);
  }
  if (loudness.size() < 2) return true;
  for (std::size_t k = 1; k < loudness.size(); ++k)
    if (loudness[k] > kRingRipple * loudness[k - 1]) return false;
  // A ring keeps falling: its later half is clearly quieter than its earlier (after the hit).
  const std::size_t half = (loudness.size() + 1) / 2;
  double earlier = 0.0, later = 0.0;
  for (std::size_t k = 1; k < loudness.size(); ++k) (k < half ? earlier : later) += loudness[k];
  const auto count = static_cast<double>(loudness.size() - 1);
  if (loudness.size() >= kLongRing &&
      later / (count - static_cast<double>(half - 1)) >
          kRingKeepsFalling * earlier / static_cast<double>(half - 1))
    return false;
  return loudness.back() <= kRingFall * loudness.front();
}

}  // namespace beatmap
