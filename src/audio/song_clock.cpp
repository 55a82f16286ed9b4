#include "audio/song_clock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace audio {

namespace {
constexpr std::size_t kEnvelopeRank = 4;
}

double SongClock::envelopeOffset() const {
  // The fourth highest offset, so that a few readings from a mixer that ran early do not pull the
  // clock ahead.
  std::array<double, kEnvelopeRank> top;
  top.fill(-std::numeric_limits<double>::infinity());
  for (const Reading& r : readings_) {
    if (r.offset <= top.back()) continue;
    top.back() = r.offset;
    std::sort(top.begin(), top.end(), std::greater<>());
  }
  for (std::size_t i = top.size(); i-- > 0;)
    if (std::isfinite(top[i])) return top[i];
  return readings_.front().offset;
}

void SongClock::restart() {
  readings_.clear();
  started_ = false;
}

double SongClock::update(double now, double position, bool playing) {
  if (!playing) {
    // Paused or stopped: hold what was heard; the next play starts a fresh envelope.
    readings_.clear();
    if (!started_) smoothed_ = position;
    started_ = false;
    lastNow_ = now;
    return smoothed_;
  }
  const double elapsed = std::max(0.0, now - lastNow_);
  lastNow_ = now;
  if (!started_) {
    started_ = true;
    smoothed_ = position;
    readings_.push_back({now, position - now});
    return smoothed_;
  }

  const double predicted = smoothed_ + elapsed;
  if (position - predicted > settings_.snapError) {
    // The sound jumped ahead (a seek the owner did not announce, a device that skipped): follow
    // at once and start the envelope afresh.
    readings_.clear();
    readings_.push_back({now, position - now});
    smoothed_ = position;
    return smoothed_;
  }
  // A reading further behind than a mixing period explains: the sound stalled or slowed, and the
  // older readings no longer hold.
  if (predicted - position > settings_.maxLag) readings_.clear();
  readings_.push_back({now, position - now});
  while (readings_.size() > 1 && now - readings_.front().at > settings_.window)
    readings_.pop_front();

  const double error = now + envelopeOffset() - predicted;
  if (error < -settings_.snapError) return smoothed_;  // ahead of the sound: wait for it
  const double maxCorrection = settings_.maxSlewRate * elapsed;
  smoothed_ = predicted + std::clamp(error, -maxCorrection, maxCorrection);
  return smoothed_;
}

}  // namespace audio
