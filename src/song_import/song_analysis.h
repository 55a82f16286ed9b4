#pragma once
// One song's beats found: the file decoded, analysed by the beat detector module and turned into
// the beat map a catalogue record carries.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "beat_detector/beat_detector_entry.h"
#include "beatmap/beat_analysis.h"
#include "beatmap/decoded_audio.h"
#include "song_import/imported_beat_map.h"

namespace song_import {

struct SongAnalysis {
  beatmap::DecodedAudio audio;
  beatmap::BeatAnalysis beats;
  pulserun::ImportedBeatMap map;
};

// Called now and then with the share of the song's work done, 0 to 1, and what is being done.
using AnalysisStage = std::function<void(double share, const char* stage)>;

// The analysis, or why the file cannot make a beat map (the message names the file). The
// detector is called from whichever thread calls this: it keeps no state between calls.
std::variant<SongAnalysis, std::string> analyseSong(const std::filesystem::path& file,
                                                    const beat_detector::Entry& detector,
                                                    std::optional<double> bpm,
                                                    const AnalysisStage& progress = {});

}  // namespace song_import
