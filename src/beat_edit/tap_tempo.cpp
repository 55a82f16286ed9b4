/*
 * Keeps recent tap times and derives a tempo from their span.
 */
#include "beat_edit/tap_tempo.h"

namespace beat_edit {

void TapTempo::tap(double seconds) {
  // A tap not later than the last also restarts the count, so the mean interval stays above zero.
  if (!taps_.empty() && (seconds - taps_.back() > kLongestPause || seconds <= taps_.back()))
    taps_.clear();
  taps_.push_back(seconds);
  if (taps_.size() > static_cast<std::size_t>(kIntervalsAveraged) + 1) taps_.erase(taps_.begin());
}

std::optional<double> TapTempo::bpm() const {
  if (taps() < kTapsBeforeShown) return std::nullopt;
  const double meanInterval =
      (taps_.back() - taps_.front()) / static_cast<double>(taps_.size() - 1);
  return 60.0 / meanInterval;
}

}  // namespace beat_edit
