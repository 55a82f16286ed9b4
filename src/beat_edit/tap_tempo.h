#pragma once
// The tempo a player taps: shown from the fourth tap on, the mean of the last eight intervals
// between taps; a pause of more than two seconds starts a new count.

#include <optional>
#include <vector>

namespace beat_edit {

class TapTempo {
 public:
  static constexpr int kTapsBeforeShown = 4;
  static constexpr int kIntervalsAveraged = 8;
  static constexpr double kLongestPause = 2.0;  // seconds

  // A tap at `seconds` (any steady clock, ascending).
  void tap(double seconds);
  void clear() { taps_.clear(); }
  int taps() const { return static_cast<int>(taps_.size()); }
  // The tapped tempo in BPM, once enough taps came.
  std::optional<double> bpm() const;

 private:
  std::vector<double> taps_;  // of the current count, the last kIntervalsAveraged + 1 at most
};

}  // namespace beat_edit
