#pragma once
// Adds one analysed song to a catalogue file: the audio copied beside it, the cover into its
// covers/ folder, then the record appended and the file replaced in one step. Additions in one
// process take turns under one lock, and each reads the file afresh, so songs finished by
// several threads (or a window and its import at once) all land and none is lost.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "song_import/import_outcome.h"
#include "song_import/song_analysis.h"
#include "song_import/song_catalogue_file.h"
#include "song_import/song_cover.h"
#include "song_import/source_fingerprint.h"

namespace song_import {

struct SongToAdd {
  SourceFingerprint source;
  std::string name;
  // Given by the player (--name): a name the list already shows refuses the song, where a name
  // from the tags or the file name is numbered instead ("Intro (2)").
  bool nameGiven = false;
  std::string artist;
  std::optional<CoverImage> cover;
};

// The lock every change of a catalogue file in this process holds.
std::mutex& catalogueLock();

// The name of the song in `catalogue` imported from a file with this fingerprint, if any.
std::optional<std::string> importedAs(const pulserun::SongCatalogueFile& catalogue,
                                      const SourceFingerprint& source);

// Why `name` cannot be given (the song list already shows a song that looks the same, in the
// catalogue or, for the player's own catalogue, among the shipped songs); empty when it is free.
std::string nameClash(const ImportSettings& settings, const pulserun::SongCatalogueFile& target,
                      const std::string& name);

// Takes the lock, reads the catalogue, and adds the song (Added), or says why not
// (AlreadyImported when its source is in the catalogue by now, Failed otherwise); a failure
// leaves the catalogue and its folder as they were.
ImportOutcome addSong(const ImportSettings& settings, const SongToAdd& song,
                      const SongAnalysis& analysis);

}  // namespace song_import
