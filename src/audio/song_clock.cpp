#include "audio/song_clock.h"

#include <algorithm>
#include <cmath>

namespace audio {

double SongClock::envelopeOffset() const {
  double best = readings_.front().offset;
  for (const Reading& r : readings_) best = std::max(best, r.offset);
  return best;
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
  if (predicted - position > settings_.maxLag) readings_.clear();
  readings_.push_back({now, position - now});
  while (readings_.size() > 1 && now - readings_.front().at > settings_.window)
    readings_.pop_front();

  const double target = now + envelopeOffset();
  const double error = target - predicted;
  if (std::fabs(error) > settings_.snapError) {
    // A seek the owner did not announce, a stall, a device that jumped: follow at once, but
    // never backwards (a clock that ran ahead waits for the sound instead).
    if (target >= smoothed_) {
      smoothed_ = target;
    } else {
      readings_.clear();
      readings_.push_back({now, position - now});
    }
    return smoothed_;
  }
  const double maxCorrection = settings_.maxSlewRate * elapsed;
  smoothed_ = predicted + std::clamp(error, -maxCorrection, maxCorrection);
  return smoothed_;
}

}  // namespace audio
