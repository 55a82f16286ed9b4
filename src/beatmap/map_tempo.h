#pragma once
// The tempo of a beat map whose times are chosen from a song's quarter, eighth and sixteenth
// notes (as a hand-made map, or the shipped songs', is), for a catalogue that does not say it:
// the tempo between 80 and 180 BPM whose sixteenth-note grid the times fit best, the slowest of
// those that fit about equally. Sixteenths, not eighths: a map with many sixteenths (fills, a
// dub's off-beats) fits the eighths of twice its tempo too. A guess all the same: a map in
// which most bars hold swung notes fits a grid of another tempo better (that of 5/4 or 3/2 of
// it), so a catalogue gives the tempo ("bpm") where it knows it. For a map of every beat the
// median tempo (beatmap/tempo_octave.h) is the one to use.

#include <vector>

namespace beatmap {

// 0 with fewer than four times.
double estimateMapTempo(const std::vector<double>& times);

}  // namespace beatmap
