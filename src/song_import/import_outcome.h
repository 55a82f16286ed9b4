#pragma once
// What an import is asked to do and what became of each file: shared by the `pulserun import`
// command and the window, which both run an ImportQueue.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "beat_detector/beat_detector_entry.h"
#include "catalogue/song.h"

namespace song_import {

struct ImportSettings {
  std::filesystem::path catalogue;  // the catalogue to add to (the player's by default)
  std::filesystem::path dataDir;
  TypeSong type = TypeSong::Default;
  std::optional<double> bpm;  // the tempo the player hears (a single file only)
  std::string name;           // the song's name (a single file only); empty: from tags / file name
  int workers = 0;            // 0: the machine's cores
  // The shipped catalogue, whose names the player's songs may not take (empty: none to check).
  std::filesystem::path shippedCatalogue;
  // Loads the beat detector (once; the application finds its module), or says why it cannot.
  std::function<const beat_detector::Entry*(std::string& error)> loadDetector;
};

struct ImportOutcome {
  enum class Kind { Added, AlreadyImported, NotAudio, Failed };
  Kind kind = Kind::Failed;
  std::filesystem::path source;
  std::string name, artist;
  std::string why;  // the reason, in a sentence that names the file, when not Added
  double bpm = 0, seconds = 0;
  int beats = 0;
  bool hasCover = false;
  int catalogueIndex = -1;  // the position in the catalogue file's "songs" when Added
};

struct ImportProgress {
  int done = 0, total = 0;  // files finished and files found so far
  double share = 0;         // of the work on the files found so far, 0 to 1
  std::string current;      // the file most recently started
};

}  // namespace song_import
