#pragma once
// Finds a song's beats for a beat map: the QM DSP library's tempo path and beats, octave errors
// resolved, then the project's own grid over aubio's fine onsets: one chain of beats from the
// first sound to the last, each on its onset to well under a millisecond where it has one.
// Refuses what cannot make a map: a song under 20 s, silence, no steady pulse.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "beatmap/decoded_audio.h"

namespace beatmap {

inline constexpr double kShortestSongSeconds = 20.0;

struct AnalysisOptions {
  std::optional<double> bpmHint;  // the tempo the user says the song has
};

struct BeatAnalysis {
  std::vector<double> beats;                  // seconds, ascending
  double bpm = 0.0;                           // the median tempo
  double slowestBpm = 0.0, fastestBpm = 0.0;  // over eight-beat stretches
  // 0 to 1: the share of beats that sit on an onset of their own, weighed by how regular the
  // chain is.
  double confidence = 0.0;
};

// What the analysis is doing, and the share of it done, for a progress bar.
using AnalysisProgress = std::function<void(const char* stage, double share)>;

// The beats, or a message for the user that says what is wrong with the song.
std::variant<BeatAnalysis, std::string> analyseBeats(const DecodedAudio& audio,
                                                     const AnalysisOptions& options = {},
                                                     const AnalysisProgress& progress = {});

}  // namespace beatmap
