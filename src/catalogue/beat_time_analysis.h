#pragma once
// The catalogue's check of a song's beat-time string: everything it reports about the string
// (its pieces, the beats the gap filter keeps and drops, the counts and gaps a run derives) and
// a message for each thing a run could not use, naming the piece.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/beat_time_string.h"

// The track needs five beats laid out before the first arrival.
inline constexpr std::size_t kMinimumKeptBeats = 5;

// Everything the catalogue check reports about one beat-time string.
struct BeatTimeAnalysis {
  std::size_t pieces = 0;  // '#'-separated pieces, empty ones included
  // The gap the filter kept to; empty when the song had no usable one and 0 was used.
  std::optional<float> minDistanceBeat;
  std::vector<float> bitMusic;     // kept times
  std::vector<float> bitDistance;  // gap before each kept time
  std::size_t dropped = 0;         // parsed times the filter dropped
  BeatCounts counts;
  // Between consecutive kept beats (the gap from time 0 before the first is not counted);
  // 0 with fewer than two kept beats.
  float shortestGap = 0.0f;
  float longestGap = 0.0f;
  // Each names the field and the piece (numbered from 1), e.g.
  // piece 17 of s_TimeBeat is "abc", not a number. Empty: the string makes a playable track.
  std::vector<std::string> errors;
};

// Parses, filters and counts `text` as the beat track will, and checks what the track relies on:
// every piece a finite number, and at least kMinimumKeptBeats kept. Bad pieces are reported and
// left out; the rest is still analysed. Without a usable minDistanceBeat (the song's own is
// wrong) only the pieces are checked, and the filter runs with 0.
BeatTimeAnalysis analyseBeatTimeString(std::string_view text, std::optional<float> minDistanceBeat);
