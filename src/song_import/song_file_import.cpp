/*
 * Takes one file from its path to a catalogue record, with the quick refusals ahead of the long
 * analysis: the header, the fingerprint against the catalogue, then the claim against files of the
 * same import. Early exits build their outcome with refused(), while addSong() gives the final
 * one. Tags and cover are read only for a song whose analysis succeeded.
 */
#include "song_import/song_file_import.h"

#include <algorithm>

#include "audio/sndfile_clip_reader.h"
#include "catalogue/song_name.h"
#include "song_import/catalogue_addition.h"
#include "song_import/song_catalogue_file.h"
#include "song_import/song_cover.h"
#include "song_import/song_tags.h"

namespace song_import {

namespace fs = std::filesystem;
using Kind = ImportOutcome::Kind;

namespace {

ImportOutcome refused(Kind kind, const fs::path& file, std::string why) {
  ImportOutcome outcome;
  outcome.kind = kind;
  outcome.source = file;
  outcome.why = std::move(why);
  return outcome;
}

// Whether the clip reader refused the file as not being audio at all (rather than as audio that
// is damaged or cut short).
bool isNotAudio(const std::string& why) {
  // Goes by the wording of the clip reader's messages, so the two must change together: a text
  // that no longer matches turns NotAudio into Failed.
  return why.find(" is not an audio file") != std::string::npos || why.ends_with(" is empty");
}

}  // namespace

std::string nameFromFile(const fs::path& file, const std::string& titleTag) {
  // A title that shownSongName() reduces to nothing counts as missing. The stem gets the same
  // treatment, and the whole file name is the last resort, so "___.mp3" does not end up without a
  // name.
  if (!shownSongName(titleTag).empty()) return shownSongName(titleTag);
  std::string stem = file.stem().string();
  std::replace(stem.begin(), stem.end(), '_', ' ');
  stem = shownSongName(stem);
  return stem.empty() ? file.filename().string() : stem;
}

ImportOutcome importSongFile(const ImportSettings& settings, const fs::path& file,
                             const beat_detector::Entry& detector, const AnalysisStage& progress,
                             const ClaimSource& claim, const StopAsked& cancelled,
                             const AnalysisSeen& analysed) {
  auto header = audio::readClipHeader(file);
  if (auto* why = std::get_if<std::string>(&header))
    return refused(isNotAudio(*why) ? Kind::NotAudio : Kind::Failed, file, *why);

  auto print = fingerprintFile(file);
  if (auto* why = std::get_if<std::string>(&print)) return refused(Kind::Failed, file, *why);
  SongToAdd song;
  song.source = std::get<SourceFingerprint>(std::move(print));
  {
    // The block lets go of the parsed catalogue before the analysis starts. This copy serves only
    // the lookup and is not what addSong() is given.
    std::string error;
    const std::optional<pulserun::SongCatalogueFile> catalogue =
        pulserun::SongCatalogueFile::open(settings.catalogue, error);
    if (!catalogue) return refused(Kind::Failed, file, error);
    if (const std::optional<std::string> before = importedAs(*catalogue, song.source)) {
      ImportOutcome outcome =
          refused(Kind::AlreadyImported, file,
                  file.string() + " is already imported, as \"" + *before + "\"");
      outcome.name = *before;
      return outcome;
    }
  }
  // Two copies in one import can both pass the catalogue check while neither is recorded yet; the
  // claim tells them apart before the second costs an analysis.
  if (claim) {
    if (const std::optional<fs::path> other = claim(song.source))
      return refused(Kind::AlreadyImported, file,
                     file.string() + " holds the same song as " + other->string());
  }

  auto analysis = analyseSong(file, detector, settings.bpm, progress);
  if (auto* why = std::get_if<std::string>(&analysis)) return refused(Kind::Failed, file, *why);
  if (analysed && !analysed(std::get<SongAnalysis>(analysis)))
    return refused(Kind::Failed, file, {});

  SongTags tags = readSongTags(file);
  song.nameGiven = !settings.name.empty();
  song.name = song.nameGiven ? settings.name : nameFromFile(file, tags.title);
  song.artist = tags.artist;
  song.cover = findCover(file, std::move(tags.picture));
  // Asked after the tags and cover, as the last step before the catalogue is touched; a stop that
  // comes later is not noticed here.
  if (cancelled && cancelled()) {
    ImportOutcome outcome =
        refused(Kind::Failed, file, file.string() + ": the import was stopped before it was added");
    outcome.name = song.name;
    return outcome;
  }
  ImportOutcome outcome = addSong(settings, song, std::get<SongAnalysis>(analysis));
  // The path as the caller gave it, like the refusals carry, rather than the absolute one in the
  // fingerprint.
  outcome.source = file;
  return outcome;
}

}  // namespace song_import
