#pragma once
// The window's import of the player's music (the song list's SongImporter): an ImportQueue into
// the player's catalogue in the data folder, on all but one of the machine's cores so the game
// keeps its frame rate. Each song the queue adds is appended to the music player's catalogue as
// its outcome is taken, read back from the catalogue file as a launch would read it.

#include <filesystem>
#include <memory>

#include "catalogue/song.h"
#include "song_list/song_importer.h"

namespace song_import {
class ImportQueue;
}

namespace pulserun {

class LiveSongImport : public SongImporter {
 public:
  // `live`: the catalogue the game plays; `shippedCatalogue` and `dataDir`: where it was read.
  LiveSongImport(std::shared_ptr<DataSong> live, std::filesystem::path shippedCatalogue,
                 std::filesystem::path dataDir);
  ~LiveSongImport() override;

  void add(const std::vector<std::filesystem::path>& paths) override;
  Progress progress() const override;
  std::vector<Outcome> takeFinished() override;
  bool busy() const override;
  std::filesystem::path startFolder() const override;
  // Until every file handed over is done (tests, and a headless run's end).
  void wait();

 private:
  std::shared_ptr<DataSong> live_;
  std::filesystem::path shippedCatalogue_;
  std::filesystem::path dataDir_;
  std::unique_ptr<song_import::ImportQueue> queue_;  // made at the first add
};

}  // namespace pulserun
