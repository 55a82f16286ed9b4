/*
 * Turns beats into seconds with a running sum of beat lengths, built once in the constructor; a
 * lookup first shifts the beat by swing, then interpolates inside the beat it lands in.
 */
#include "songgen/timeline.h"

#include <cmath>
#include <stdexcept>

#include "songgen/audio_buffer.h"

namespace songgen {

Timeline::Timeline(std::vector<double> bpmPerBeat, double swing, SwingUnit unit)
    : bpm_(std::move(bpmPerBeat)), swing_(swing), pair_(unit == SwingUnit::Eighth ? 1.0 : 0.5) {
  if (bpm_.empty()) throw std::invalid_argument("a timeline needs at least one beat");
  start_.reserve(bpm_.size() + 1);
  start_.push_back(0.0);
  for (double bpm : bpm_) start_.push_back(start_.back() + 60.0 / bpm);
}

double Timeline::swung(double beat) const {
  if (swing_ == 0.0) return beat;
  const double pairs = std::floor(beat / pair_);
  const double u = beat / pair_ - pairs;  // 0..1 within the pair
  // With swing 0.2 the off note sits at 0.6 of the pair: in eighths, beat 0.5 becomes 0.6 while
  // beats 0 and 1 stay put.
  const double off = 0.5 * (1.0 + swing_);
  const double warped = u < 0.5 ? u * off / 0.5 : off + (u - 0.5) * (1.0 - off) / 0.5;
  return (pairs + warped) * pair_;
}

double Timeline::seconds(double beat) const {
  const double b = swung(beat);
  // Positions before the song count backwards at the first tempo, giving negative times.
  if (b <= 0.0) return b * 60.0 / bpm_.front();
  const auto last = static_cast<double>(bpm_.size());
  if (b >= last) return start_.back() + (b - last) * 60.0 / bpm_.back();
  const auto i = static_cast<std::size_t>(b);
  return start_[i] + (b - static_cast<double>(i)) * 60.0 / bpm_[i];
}

std::int64_t Timeline::sample(double beat) const {
  return std::llround(seconds(beat) * kSampleRate);
}

double Timeline::bpmAt(double beat) const {
  if (beat <= 0.0) return bpm_.front();
  const auto i = static_cast<std::size_t>(beat);
  return i < bpm_.size() ? bpm_[i] : bpm_.back();
}

}  // namespace songgen
