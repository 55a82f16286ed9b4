#pragma once
// Where a musical position falls in the audio. Positions are in beats from the start of the song
// (a 4/4 bar is 4 beats, a sixteenth 0.25); each beat has its own tempo, so steps and ramps of
// tempo are both exact. Swing delays every second note of a pair (of sixteenths or of eighths):
// with swing s the off note sits at (1 + s) / 2 of the pair instead of half way.
//
// Every note and every beat-map entry takes its sample from here, so a beat in the map is on the
// sample its sound starts on.

#include <cstdint>
#include <vector>

namespace songgen {

enum class SwingUnit { Sixteenth, Eighth };

class Timeline {
 public:
  // `bpmPerBeat` holds a tempo for each beat of the song; positions past the end continue at the
  // last tempo.
  Timeline(std::vector<double> bpmPerBeat, double swing, SwingUnit unit);

  double seconds(double beat) const;
  std::int64_t sample(double beat) const;
  double bpmAt(double beat) const;
  double beats() const { return static_cast<double>(bpm_.size()); }

 private:
  double swung(double beat) const;

  std::vector<double> bpm_;
  std::vector<double> start_;  // seconds at the start of each beat, one more than bpm_
  double swing_;
  double pair_;  // beats in a swing pair
};

}  // namespace songgen
