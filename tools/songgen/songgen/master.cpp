#include "songgen/master.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace songgen {
namespace {

constexpr double kLookAhead = 0.005;  // s: the gain's fall before a peak
constexpr double kRelease = 0.12;     // s: its recovery after

// Minimum of `in` over the window [i - half, i + half] for every i.
std::vector<float> slidingMinimum(const std::vector<float>& in, std::size_t half) {
  std::vector<float> out(in.size());
  std::deque<std::size_t> window;  // indices whose values increase
  const std::size_t n = in.size();
  std::size_t next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t last = std::min(n - 1, i + half);
    for (; next <= last; ++next) {
      while (!window.empty() && in[window.back()] >= in[next]) window.pop_back();
      window.push_back(next);
    }
    while (window.front() + half < i) window.pop_front();
    out[i] = in[window.front()];
  }
  return out;
}

}  // namespace

MasterReport master(StereoBuffer& mix, double loudnessDb) {
  MasterReport report;
  const std::size_t n = mix.frames();
  if (n == 0) return report;

  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    sum += static_cast<double>(mix.left[i]) * mix.left[i] +
           static_cast<double>(mix.right[i]) * mix.right[i];
  }
  const double rms = std::sqrt(sum / (2.0 * static_cast<double>(n)));
  const double gain = rms > 0.0 ? std::pow(10.0, loudnessDb / 20.0) / rms : 1.0;
  report.gainDb = 20.0 * std::log10(gain);

  // The gain each sample needs, held over the look-ahead both ways, allowed to rise only at the
  // release rate, then averaged over the look-ahead: the average at a peak is of values that are
  // all at or below what that peak needs, so it never lets the peak through.
  const auto half = static_cast<std::size_t>(kLookAhead * kSampleRate / 2.0);
  std::vector<float> need(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double level = std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i])) * gain;
    need[i] = level > kCeiling ? static_cast<float>(kCeiling / level) : 1.0f;
  }
  std::vector<float> held = slidingMinimum(need, half);
  const double rise = 1.0 - std::exp(-1.0 / (kRelease * kSampleRate));
  for (std::size_t i = 1; i < n; ++i) {
    held[i] = std::min(held[i], static_cast<float>(held[i - 1] + (1.0 - held[i - 1]) * rise));
  }
  std::vector<double> prefix(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + held[i];

  float deepest = 1.0f;
  float peak = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t lo = i >= half ? i - half : 0;
    const std::size_t hi = std::min(n, i + half + 1);
    const auto g = static_cast<float>((prefix[hi] - prefix[lo]) / static_cast<double>(hi - lo));
    deepest = std::min(deepest, g);
    // The clamp guards only against the last bit of float rounding.
    mix.left[i] = std::clamp(static_cast<float>(mix.left[i] * gain * g), -kCeiling, kCeiling);
    mix.right[i] = std::clamp(static_cast<float>(mix.right[i] * gain * g), -kCeiling, kCeiling);
    peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  }
  report.deepestCutDb = 20.0 * std::log10(deepest);
  report.peak = peak;
  return report;
}

}  // namespace songgen
