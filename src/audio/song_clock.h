#pragma once
// The song clock: a playing source's position as the ear hears it, read from the device in coarse
// steps (the mixer reports a new offset once per mixing period, about 23 ms), made smooth against
// a steady clock so that it moves every frame, never runs backwards, slews small errors away and
// snaps on a seek or a large error.
//
// A reading lags the sound by anything from 0 to one mixing period, so the clock follows the upper
// envelope of (reading - steady time) over the last readings: the freshest readings, taken just as
// the mixer moved on, are the true ones.

#include <deque>

namespace audio {

class SongClock {
 public:
  struct Settings {
    double window = 3.0;        // seconds of readings the envelope is taken over
    double snapError = 0.05;    // a larger error jumps instead of slewing
    double maxSlewRate = 0.05;  // at most this share faster or slower than steady time
    // A reading further behind the clock than a mixing period explains means the sound stalled
    // or slowed: the older readings no longer hold.
    double maxLag = 0.06;
  };

  SongClock() = default;
  explicit SongClock(Settings settings) : settings_(settings) {}

  // Feeds one device reading (`position`, seconds of the song heard) taken at steady time `now`,
  // and returns the smoothed position. While not playing the clock holds still.
  double update(double now, double position, bool playing);

  // The source was moved (seek, new clip, stop): the next reading is taken as it is.
  void restart();

  double time() const { return smoothed_; }

 private:
  struct Reading {
    double at;
    double offset;  // position - at
  };
  double envelopeOffset() const;

  Settings settings_;
  std::deque<Reading> readings_;
  double smoothed_ = 0.0;
  double lastNow_ = 0.0;
  bool started_ = false;
};

}  // namespace audio
