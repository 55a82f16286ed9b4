/*
 * Answers the BeatMapSongs interface from a catalogue path set at construction. The object keeps
 * no song data between calls: open hands the analysis and beats to the caller, who passes them
 * back to preview, while the other song operations start from the Song.
 */
#pragma once
// The beat-map screen's songs on disk: the player's catalogue in their data folder, changed
// through the same operations as `pulserun songs` (app/player_song_edits.h).

#include <filesystem>

#include "beat_map/beat_map_songs.h"

namespace pulserun {

class BeatMapFiles : public BeatMapSongs {
 public:
  // `awaitWorkers`: see BeatMapSongs::awaitWorkers.
  BeatMapFiles(std::filesystem::path catalogue, bool awaitWorkers)
      : catalogue_(std::move(catalogue)), awaitWorkers_(awaitWorkers) {}

  bool awaitWorkers() const override { return awaitWorkers_; }

  std::variant<Stored, std::string> open(const Song& song) override;
  // Works from the beats, edit and audio length it is given, without the catalogue path.
  std::variant<Played, std::string> preview(const Stored& song,
                                            const beat_edit::BeatEdit& edit) override;
  std::variant<Played, std::string> save(const Song& song,
                                         const beat_edit::BeatEdit& edit) override;
  std::variant<Played, std::string> saveAnalysis(const Song& song,
                                                 const nlohmann::ordered_json& analysis) override;
  std::string remove(const Song& song) override;
  std::variant<nlohmann::ordered_json, std::string> analyse(const Song& song,
                                                            const Progress& progress) override;
  // Each peak is the largest absolute sample in its stretch; a song without audio gives the error
  // string.
  std::variant<std::vector<float>, std::string> peaks(const Song& song,
                                                      double secondsPerPeak) override;

 private:
  std::filesystem::path catalogue_;
  bool awaitWorkers_ = false;
};

}  // namespace pulserun
