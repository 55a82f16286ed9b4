#pragma once
// What the beat-map screen asks of the player's songs on disk: the app offers it among the
// World's services (app/beat_map_files.h); without it the screen shows a song but saves nothing.
// A song is addressed by its live record; every save is one atomic write of the catalogue.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "beat_edit/beat_edit.h"
#include "catalogue/song.h"

class BeatMapSongs {
 public:
  // What the catalogue holds of a song to edit.
  struct Stored {
    nlohmann::ordered_json analysis;  // as the catalogue keeps it
    beat_edit::MapAnalysis beats;     // the same, read
    beat_edit::BeatEdit edit;
    double audioSeconds = 0.0;
  };
  // The map a run plays (the top-level fields of the record).
  struct Played {
    std::string s_TimeBeat;
    float distanceBeat = 0.0f;
    double bpm = 0.0;
  };
  // Shares done (0 to 1) of a long job, called on its worker thread.
  using Progress = std::function<void(double)>;

  virtual ~BeatMapSongs() = default;

  // Whether the screen waits for its workers each frame instead of looking in on them: a game
  // on the World's own clock (headless, screenshots, a recorded session) then repeats exactly.
  virtual bool awaitWorkers() const { return false; }

  // Main thread. Each returns why it failed instead of its result.
  virtual std::variant<Stored, std::string> open(const Song& song) = 0;
  // The map `edit` would make, without saving it.
  virtual std::variant<Played, std::string> preview(const Stored& song,
                                                    const beat_edit::BeatEdit& edit) = 0;
  virtual std::variant<Played, std::string> save(const Song& song,
                                                 const beat_edit::BeatEdit& edit) = 0;
  // Keeps the song's edit over the new analysis.
  virtual std::variant<Played, std::string> saveAnalysis(
      const Song& song, const nlohmann::ordered_json& analysis) = 0;
  virtual std::string remove(const Song& song) = 0;

  // Any thread: they read files and write nothing.
  virtual std::variant<nlohmann::ordered_json, std::string> analyse(const Song& song,
                                                                    const Progress& progress) = 0;
  // The loudest sample of each `secondsPerPeak` of the song's audio (0 to 1), or why none.
  virtual std::variant<std::vector<float>, std::string> peaks(const Song& song,
                                                              double secondsPerPeak) = 0;
};
