#pragma once
// The beat detector is a module of its own that the game loads only to import a song: aubio, the
// decoders it brings along and the QM DSP library are a hundred and thirty shared libraries,
// which would cost every start of the game a tenth of a second and 20 MB of memory.

#include <string>
#include <variant>

#include "beatmap/beat_analysis.h"

namespace beat_detector {

// Raised whenever Entry changes, so a stale module is refused instead of called wrongly.
inline constexpr int kInterfaceVersion = 1;

struct Entry {
  int version = kInterfaceVersion;
  std::variant<beatmap::BeatAnalysis, std::string> (*analyseBeats)(
      const beatmap::DecodedAudio& audio, const beatmap::AnalysisOptions& options,
      const beatmap::AnalysisProgress& progress) = nullptr;
};

// The name of the one function the module exports.
inline constexpr const char* kEntryName = "pulserunBeatDetector";
using EntryFunction = const Entry* (*)();

}  // namespace beat_detector
