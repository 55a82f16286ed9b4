#pragma once
// A SongImporter the tests drive by hand: it keeps what it is handed, shows the progress it is
// told, and when told to finish, appends the songs it adds to the catalogue as the real one does.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/song.h"
#include "engine/audio.h"
#include "song_list/song_importer.h"

inline SongImporter::Outcome outcome(SongImporter::Outcome::Kind kind, std::filesystem::path source,
                                     std::string name, std::string why = "") {
  SongImporter::Outcome made;
  made.kind = kind;
  made.source = std::move(source);
  made.name = std::move(name);
  made.why = std::move(why);
  return made;
}

class StandInImporter : public SongImporter {
 public:
  explicit StandInImporter(DataSong& catalogue) : catalogue_(catalogue) {}

  void add(const std::vector<std::filesystem::path>& paths) override {
    handedOver.push_back(paths);
    running_ = true;
  }
  Progress progress() const override { return shown; }
  std::vector<Outcome> takeFinished() override {
    for (Outcome& outcome : finished_) {
      if (outcome.kind != Outcome::Kind::Added) continue;
      Song song;
      song.s_Name = outcome.name;
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = song.s_Name;
      clip->length = 60.0;
      song.audio = clip;
      outcome.song = static_cast<int>(catalogue_.songs.size());
      song.id = outcome.song;
      catalogue_.songs.push_back(song);
    }
    return std::move(finished_);
  }
  bool busy() const override { return running_; }
  std::filesystem::path startFolder() const override { return start; }

  // These outcomes are taken next; `stillRunning` false ends the import.
  void finish(std::vector<Outcome> outcomes, bool stillRunning) {
    finished_ = std::move(outcomes);
    running_ = stillRunning;
  }

  std::vector<std::vector<std::filesystem::path>> handedOver;
  Progress shown;
  std::filesystem::path start = "/";

 private:
  DataSong& catalogue_;
  std::vector<Outcome> finished_;
  bool running_ = false;
};
