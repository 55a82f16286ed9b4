#pragma once
// The tempo of a beat map whose times are chosen from a song's eighth and sixteenth notes (as a
// hand-made map, or the shipped songs', is): the tempo between 80 and 180 BPM whose eighth-note
// grid the times fit best, the slower of two that fit equally. For a map of every beat this is
// simply its median tempo.

#include <vector>

namespace beatmap {

// 0 with fewer than four times.
double estimateMapTempo(const std::vector<double>& times);

}  // namespace beatmap
