#include "song_import/imported_beat_map.h"

#include <algorithm>
#include <cmath>

#include "catalogue/beat_time_string.h"

namespace pulserun {
namespace {

// Shorter beat periods than this (faster than about 154 BPM) are thinned to every other beat.
constexpr double kShortestKeptGap = 0.39;

// The filter's gap against the shortest beat gap: far enough under it that no beat of the song
// is dropped by a few milliseconds of drift, or (thinning) far enough over it that the next beat
// always is and the one after never.
constexpr double kKeepEvery = 0.7, kKeepEveryOther = 1.4;
// A beat this close to the end of the audio has no time left to be run to.
constexpr double kEndMargin = 0.25;

}  // namespace

ImportedBeatMap makeImportedBeatMap(const std::vector<double>& beats, double audioSeconds) {
  ImportedBeatMap map;
  std::vector<float> times;
  for (double t : beats) {
    if (t <= 0.0 || t >= audioSeconds - kEndMargin) continue;
    const float f = static_cast<float>(t);
    if (!times.empty() && f <= times.back()) continue;
    times.push_back(f);
  }
  // The shortest beat period over stretches of eight beats: a stray beat cannot move it much.
  constexpr std::size_t kStretch = 8;
  double shortest = 0.0;
  for (std::size_t i = 0; i + kStretch < times.size(); ++i) {
    const double period = static_cast<double>(times[i + kStretch] - times[i]) / kStretch;
    shortest = i == 0 ? period : std::min(shortest, period);
  }
  const double factor = shortest >= kShortestKeptGap ? kKeepEvery : kKeepEveryOther;
  // Two decimals, as authors write it; rounded down so it stays under what it was made from.
  map.distanceBeat = static_cast<float>(std::floor(shortest * factor * 100.0) / 100.0);
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (i) map.s_TimeBeat += '#';
    map.s_TimeBeat += formatBeatTime(times[i]);
  }
  map.beats = times.size();
  map.kept = filterBeatTimes(times, map.distanceBeat).size();
  return map;
}

}  // namespace pulserun
