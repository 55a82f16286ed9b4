#include "beatmap/map_tempo.h"

#include <cmath>
#include <numbers>

namespace beatmap {
namespace {

constexpr double kSlowest = 80.0, kFastest = 180.0, kStep = 0.05;
// Fits within this of the best count as equal: an exact map fits its own tempo to rounding, and
// a few swung sixteenths fit one and a half times the tempo's grid a little better than its own.
constexpr double kEqualFit = 0.03;

// How well the times sit on a grid of `period`: 1 when every time is on it.
double fit(const std::vector<double>& times, double period) {
  double c = 0.0, s = 0.0;
  for (double t : times) {
    const double angle = 2.0 * std::numbers::pi * t / period;
    c += std::cos(angle);
    s += std::sin(angle);
  }
  return std::hypot(c, s) / static_cast<double>(times.size());
}

}  // namespace

double estimateMapTempo(const std::vector<double>& times) {
  if (times.size() < 4) return 0.0;
  double bestFit = -1.0;
  std::vector<std::pair<double, double>> fits;  // (bpm, fit)
  for (double bpm = kSlowest; bpm <= kFastest + 1e-9; bpm += kStep) {
    const double f = fit(times, 15.0 / bpm);  // a sixteenth note
    fits.emplace_back(bpm, f);
    bestFit = std::max(bestFit, f);
  }
  for (const auto& [bpm, f] : fits)
    if (f >= bestFit - kEqualFit) return bpm;
  return 0.0;
}

}  // namespace beatmap
