#include "trackerset/beat_labels.h"

#include <algorithm>
#include <cmath>

namespace trackerset {
namespace {

// A note is heard when the sound after it is within this of the module's level (40 dB), over
// this long.
constexpr double kAudibleShare = 0.01;
constexpr double kHearingSeconds = 0.1;

double levelOver(const songgen::StereoBuffer& sound, std::size_t from, std::size_t to) {
  to = std::min(to, sound.frames());
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i)
    sum += 0.5 * (sound.left[i] * sound.left[i] + sound.right[i] * sound.right[i]);
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

}  // namespace

std::variant<ModuleBeats, std::string> beatsOf(const WalkedModule& module) {
  const std::vector<PlayedRow>& rows = module.rows;
  const double level = levelOver(module.sound, 0, module.sound.frames());
  const auto heard = [&](const PlayedRow& r) {
    const auto at = static_cast<std::size_t>(r.seconds * songgen::kSampleRate);
    const auto span = static_cast<std::size_t>(kHearingSeconds * songgen::kSampleRate);
    return levelOver(module.sound, at, at + span) >= kAudibleShare * level;
  };
  std::size_t first = rows.size(), last = 0;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].startsNote && heard(rows[i])) {
      if (first == rows.size()) first = i;
      last = i;
    }
  if (first == rows.size()) return std::string("no row starts a note that is heard");
  ModuleBeats result;
  result.rowsPerBeat = rows[first].rowsPerBeat;
  for (std::size_t i = first; i <= last; ++i) {
    if (rows[i].rowsPerBeat <= 0)
      return std::string("its tempo mode does not say how many rows make a beat");
    if (rows[i].rowsPerBeat != result.rowsPerBeat)
      return std::string("its rows per beat change within the music");
  }
  // From the beat on or before the first note, so an upbeat still has the beat it leads to.
  std::size_t start = first;
  while (start > 0 && rows[start].row % result.rowsPerBeat != 0) --start;
  std::vector<double> all;
  for (std::size_t i = start; i <= last; ++i)
    if (rows[i].row % result.rowsPerBeat == 0) all.push_back(rows[i].seconds);

  // A gap between beats outside the trusted tempi is unscored; spans that touch are one.
  for (std::size_t k = 0; k + 1 < all.size(); ++k) {
    const double bpm = 60.0 / (all[k + 1] - all[k]);
    if (bpm >= kSlowestTrustedBpm && bpm <= kFastestTrustedBpm) continue;
    if (!result.unscored.empty() && result.unscored.back().to == all[k])
      result.unscored.back().to = all[k + 1];
    else
      result.unscored.push_back({all[k], all[k + 1]});
  }
  std::size_t span = 0;
  for (double t : all) {
    while (span < result.unscored.size() && result.unscored[span].to < t) ++span;
    if (span < result.unscored.size() && t > result.unscored[span].from &&
        t < result.unscored[span].to)
      continue;
    result.beats.push_back(t);
  }
  return result;
}

}  // namespace trackerset
