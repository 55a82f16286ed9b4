/*
 * Runs imports through a background queue and brings their results into the catalogue being
 * played. Paths go to the queue, which is made on first use; taking the finished outcomes is what
 * reloads the catalogue and appends the new songs to the shared song data. Until outcomes are
 * taken, the running game's list does not change, even if the queue has finished.
 */
#include "app/live_song_import.h"

#include <algorithm>
#include <thread>

#include "app/game_setup.h"
#include "app/import_settings.h"
#include "app/live_catalogue.h"
#include "catalogue/player_catalogue.h"
#include "platform/music_folder.h"
#include "song_import/import_queue.h"

namespace pulserun {

namespace {

SongImporter::Outcome::Kind kindOf(song_import::ImportOutcome::Kind kind) {
  using From = song_import::ImportOutcome::Kind;
  using To = SongImporter::Outcome::Kind;
  // There is no default case, so a compiler can warn when a kind is added; a value outside the
  // list counts as Failed.
  switch (kind) {
    case From::Added:
      return To::Added;
    case From::AlreadyImported:
      return To::AlreadyImported;
    case From::NotAudio:
      return To::NotAudio;
    case From::Failed:
      break;
  }
  return To::Failed;
}

}  // namespace

LiveSongImport::LiveSongImport(std::shared_ptr<DataSong> live,
                               std::filesystem::path shippedCatalogue,
                               std::filesystem::path dataDir)
    : live_(std::move(live)),
      shippedCatalogue_(std::move(shippedCatalogue)),
      dataDir_(std::move(dataDir)) {}

// Defined here, where ImportQueue is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
LiveSongImport::~LiveSongImport() = default;

void LiveSongImport::add(const std::vector<std::filesystem::path>& paths) {
  if (!queue_) {
    // Eight hardware threads give seven workers. hardware_concurrency() may report 0 when it
    // cannot tell, and max() then lifts -1 to 1.
    song_import::ImportSettings settings = gameImportSettings();
    settings.catalogue = playerCataloguePath(dataDir_);
    settings.dataDir = dataDir_;
    // One core stays the game's, so the list scrolls and previews play while songs are analysed.
    settings.workers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
    queue_ = std::make_unique<song_import::ImportQueue>(std::move(settings));
  }
  queue_->add(paths);
}

SongImporter::Progress LiveSongImport::progress() const {
  // Without a queue nothing was ever added, so an empty progress is the right answer; the methods
  // below treat the missing queue alike.
  if (!queue_) return {};
  const song_import::ImportProgress progress = queue_->progress();
  return {progress.done, progress.total, progress.share, progress.current};
}

bool LiveSongImport::busy() const {
  return queue_ && queue_->busy();
}

void LiveSongImport::wait() {
  if (queue_) queue_->wait();
}

std::filesystem::path LiveSongImport::startFolder() const {
  return platform::musicFolder();
}

std::vector<SongImporter::Outcome> LiveSongImport::takeFinished() {
  std::vector<Outcome> outcomes;
  if (!queue_) return outcomes;
  bool anyAdded = false;
  for (song_import::ImportOutcome& finished : queue_->takeFinished()) {
    Outcome outcome;
    outcome.kind = kindOf(finished.kind);
    outcome.source = std::move(finished.source);
    outcome.name = std::move(finished.name);
    outcome.why = std::move(finished.why);
    anyAdded |= outcome.kind == Outcome::Kind::Added;
    outcomes.push_back(std::move(outcome));
  }
  // The catalogue files are read again only when a song was added, not for each batch of
  // duplicates or failures.
  if (!anyAdded || !live_) return outcomes;
  // The songs are read back as a launch reads them, so they play exactly as they will next time.
  const CatalogueLoad reloaded = loadGameCatalogue(shippedCatalogue_, dataDir_);
  // The outcomes still go out as Added, without a song index. The next reload that succeeds
  // appends these songs too, as it compares whole catalogues.
  if (!reloaded.ok) return outcomes;
  // Outcomes are tied to appended songs by name, and one that has an index keeps it. With 40 songs
  // held and two added, the indices are 40 and 41.
  for (int index : appendNewSongs(*live_, reloaded.data))
    for (Outcome& outcome : outcomes)
      if (outcome.kind == Outcome::Kind::Added && outcome.song < 0 &&
          outcome.name == live_->songs[static_cast<std::size_t>(index)].s_Name)
        outcome.song = index;
  return outcomes;
}

}  // namespace pulserun
