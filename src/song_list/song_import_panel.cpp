/*
 * Feeds paths to the importer and polls it from onFrame, turning what it hands back into list
 * rows, counts and panel text. startImport opens an import; onFrame then collects outcomes through
 * takeOutcomes and shows progress while the importer is busy, and the summary once it is not.
 * importing_ and summaryShown_ tell these phases apart and decide when the counts restart. The
 * widgets and the list may be unset, so they are checked before use.
 */
#include "song_list/song_import_panel.h"

#include <algorithm>
#include <string>

#include "engine/debug_log.h"
#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "song_list/folder_listing.h"
#include "song_list/list_song_controller.h"
#include "song_list/short_text.h"

namespace {

constexpr int kLineLetters = 44;
constexpr int kReasonLetters = 90;

std::string songsWord(int count) {
  return std::to_string(count) + (count == 1 ? " SONG" : " SONGS");
}

// What became of a file that was not added, in a few words.
std::string skipReason(const SongImporter::Outcome& outcome) {
  const std::string file = outcome.source.filename().string();
  switch (outcome.kind) {
    case SongImporter::Outcome::Kind::AlreadyImported:
      return file + ": already in the list";
    case SongImporter::Outcome::Kind::NotAudio:
      return file + ": not audio";
    default:
      // A failure's own text already names the file, so the name goes in front of the fallback
      // only.
      return outcome.why.empty() ? file + ": could not be read" : outcome.why;
  }
}

}  // namespace

void SongImportPanel::onCreate() {
  if (dismiss)
    dismiss->onClick.add("btnImportSummaryClick", [this] {
      // A tap counts only on the summary; while files are still being worked on, the panel stays
      // up.
      if (summaryShown_) hide();
    });
  if (panel) panel->setActive(false);
}

void SongImportPanel::startImport(const std::vector<std::filesystem::path>& paths) {
  if (paths.empty()) return;
  if (!importer) {
    if (list) list->showNotice(kNoImportNotice);
    log().write(std::string("SongImportPanel: ") + kNoImportNotice + ", so the " +
                std::to_string(paths.size()) + " paths handed over are not imported");
    return;
  }
  // A new import after a summary starts counting again; one joining a running import adds to it.
  if (!importing_) {
    added_ = 0;
    skipped_.clear();
  }
  // A summary still on screen has a pending hide; left running, it would close the panel in the
  // middle of this import.
  cancelInvoke("hideImportSummary");
  summaryShown_ = false;
  importing_ = true;
  importer->add(paths);
  showProgress();
}

void SongImportPanel::onFrame() {
  // Drops are read before the importer check, so that without an importer startImport can still
  // answer with the notice.
  if (const auto& dropped = input().droppedPaths(); !dropped.empty())
    startImport(std::vector<std::filesystem::path>(dropped.begin(), dropped.end()));
  if (!importer) return;
  // An import may have run on while another screen was shown: its songs come in here too.
  bool anyCame = takeOutcomes();
  if (importer->busy()) {
    // Also picks up an import this panel did not start, so that its end leads to a summary below.
    importing_ = true;
    showProgress();
    return;
  }
  anyCame |= takeOutcomes();  // the last ones, finished between the two looks
  // Idle: nothing was running and nothing came. Outcomes alone are enough for a summary, as an
  // import may have ended before this panel looked.
  if (!importing_ && !anyCame) return;
  importing_ = false;
  showSummary();
}

bool SongImportPanel::takeOutcomes() {
  std::vector<SongImporter::Outcome> finished = importer->takeFinished();
  if (finished.empty()) return false;
  if (!importing_ && !summaryShown_) {  // the first of an import this panel did not start
    added_ = 0;
    skipped_.clear();
  }
  bool anyAdded = false;
  for (SongImporter::Outcome& outcome : finished) {
    if (outcome.kind == SongImporter::Outcome::Kind::Added) {
      ++added_;
      anyAdded = true;
    } else {
      skipped_.push_back(std::move(outcome));
    }
  }
  // One call per batch, after the loop; a batch of skipped files alone leaves the list untouched.
  if (anyAdded && list) list->addNewSongRows();
  return true;
}

void SongImportPanel::showProgress() {
  if (!panel) return;
  panel->setActive(true);
  const SongImporter::Progress progress = importer->progress();
  if (heading)
    heading->text =
        "ADDING SONGS  " + std::to_string(progress.done) + " / " + std::to_string(progress.total);
  if (detail) {
    const std::filesystem::path current = progress.current;
    const std::string file = ellipsized(current.filename().string(), kLineLetters);
    detail->text = progress.current.empty()   ? "Looking for music..."
                   : isAudioFileName(current) ? "Finding the beats of " + file
                                              : "Reading " + file;
  }
  if (bar) {
    barTrack()->setActive(true);
    bar->setFillAmount(static_cast<float>(progress.share));
  }
}

engine::SceneObject* SongImportPanel::barTrack() const {
  // The fill stands on its track, which goes with it.
  return bar->object().parent() ? bar->object().parent() : &bar->object();
}

void SongImportPanel::showSummary() {
  summaryShown_ = true;
  if (panel) panel->setActive(true);
  if (bar) barTrack()->setActive(false);
  if (heading) heading->text = added_ > 0 ? "ADDED " + songsWord(added_) : "NO SONGS ADDED";
  if (detail) {
    std::string text;
    if (skipped_.empty()) {
      text = added_ > 0 ? "Tap a song's disc to hear it" : "Nothing was found to add";
    } else {
      text = "Skipped " + std::to_string(skipped_.size()) + ": ";
      const int shown = std::min<int>(kReasonsShown, static_cast<int>(skipped_.size()));
      for (int i = 0; i < shown; ++i)
        text += (i > 0 ? "; " : "") +
                ellipsized(skipReason(skipped_[static_cast<std::size_t>(i)]), kReasonLetters);
      // With 5 skipped files the text names 2 and ends in " and 3 more".
      if (static_cast<int>(skipped_.size()) > shown)
        text +=
            " and " + std::to_string(skipped_.size() - static_cast<std::size_t>(shown)) + " more";
    }
    detail->text = text;
  }
  // The log gets every skipped file, including those the panel only counts.
  for (const SongImporter::Outcome& outcome : skipped_)
    log().write(
        "SongImportPanel: skipped " +
        (outcome.why.empty() ? outcome.source.string() + ": " + skipReason(outcome) : outcome.why));
  invoke("hideImportSummary", kSummarySeconds, [this] { hide(); });
}

void SongImportPanel::hide() {
  // A tap may come before the timer; cancelling it here keeps it from closing a panel shown later.
  cancelInvoke("hideImportSummary");
  summaryShown_ = false;
  if (panel) panel->setActive(false);
}
