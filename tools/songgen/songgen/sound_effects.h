#pragma once
// The game's short sounds, made like its songs: the button click, and the metronome the audio
// calibration plays (a click on every beat, the first of each bar higher, with its beat times
// known exactly).

#include <vector>

#include "songgen/audio_buffer.h"

namespace songgen {

// A soft, short pop for a pressed button (about 70 ms).
StereoBuffer buttonClick();

struct Metronome {
  StereoBuffer sound;
  std::vector<double> beats;  // seconds from the start of the sound
};
// `beats` clicks at `bpm`, the first after a lead-in of one beat.
Metronome metronome(double bpm, int beats);

}  // namespace songgen
