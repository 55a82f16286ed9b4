#pragma once
// Everything one file goes through on its way into a catalogue: is it there to read, is it
// imported already, is it audio, its beats, its name, artist and cover, then the addition.

#include <filesystem>
#include <functional>
#include <optional>

#include "beat_detector/beat_detector_entry.h"
#include "song_import/import_outcome.h"
#include "song_import/song_analysis.h"
#include "song_import/source_fingerprint.h"

namespace song_import {

// The song's name when the player gives none: its title tag, else the file name without its
// extension, '_' read as a blank.
std::string nameFromFile(const std::filesystem::path& file, const std::string& titleTag);

// Asked once the file's fingerprint is known: the file of the same bytes already taken up by
// this import, if any (the same song given twice, or a copy of it in another folder).
using ClaimSource = std::function<std::optional<std::filesystem::path>(const SourceFingerprint&)>;

// Told of the analysis before the song is added; false leaves the song out (a dry run), and the
// outcome is then Failed with no reason.
using AnalysisSeen = std::function<bool(const SongAnalysis&)>;

// Asked before the song is added: true when the import was stopped meanwhile.
using StopAsked = std::function<bool()>;

// The outcome for `file`. Nothing is written once `cancelled` says so (a song analysed by then is
// left out, and says so).
ImportOutcome importSongFile(const ImportSettings& settings, const std::filesystem::path& file,
                             const beat_detector::Entry& detector, const AnalysisStage& progress,
                             const ClaimSource& claim, const StopAsked& cancelled,
                             const AnalysisSeen& analysed = {});

}  // namespace song_import
