#pragma once
// What an imported song's catalogue record gets from its beats: the beat-time string (every
// beat, before the end of the audio) and a distanceBeat that suits the tempo. A song up to about
// 154 BPM keeps every beat (the gap filter sits under the shortest beat period); a faster one
// keeps every other beat, so the track never asks for a turn more often than about every 0.67 s.

#include <cstddef>
#include <string>
#include <vector>

namespace pulserun {

struct ImportedBeatMap {
  std::string s_TimeBeat;
  float distanceBeat = 0.0f;
  std::size_t beats = 0;  // in the string
  std::size_t kept = 0;   // left by the gap filter, as a run keeps them
};

// From beat times in seconds (ascending) of a song `audioSeconds` long.
ImportedBeatMap makeImportedBeatMap(const std::vector<double>& beats, double audioSeconds);

}  // namespace pulserun
