/*
 * Carries out requests on one song by passing the catalogue path and the song's s_Name to the
 * player-song functions, then turns their results into the BeatMapSongs types. Results that can
 * fail come back as a variant holding either the value or a string saying why. preview works on
 * beats the caller already holds, and peaks decodes the song's audio itself.
 */
#include "app/beat_map_files.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/player_song_edits.h"
#include "beatmap/decoded_audio.h"
#include "catalogue/beat_time_string.h"

namespace pulserun {

namespace {

BeatMapSongs::Played playedOf(const EditedBeatMap& map) {
  return {map.map.s_TimeBeat, map.map.distanceBeat, map.bpm};
}

std::variant<BeatMapSongs::Played, std::string> playedOf(
    std::variant<SongChange, std::string> change) {
  if (auto* why = std::get_if<std::string>(&change)) return *why;
  return playedOf(std::get<SongChange>(change).played);
}

}  // namespace

std::variant<BeatMapSongs::Stored, std::string> BeatMapFiles::open(const Song& song) {
  auto read = readPlayerSong(catalogue_, song.s_Name);
  if (auto* why = std::get_if<std::string>(&read)) return *why;
  PlayerSongEdit& found = std::get<PlayerSongEdit>(read);
  return Stored{std::move(found.analysis), std::move(found.analysisBeats), found.edit,
                found.audioSeconds};
}

std::variant<BeatMapSongs::Played, std::string> BeatMapFiles::preview(
    const Stored& song, const beat_edit::BeatEdit& edit) {
  auto map = editedBeatMap(song.beats, edit, song.audioSeconds);
  if (auto* why = std::get_if<std::string>(&map)) return *why;
  return playedOf(std::get<EditedBeatMap>(map));
}

std::variant<BeatMapSongs::Played, std::string> BeatMapFiles::save(
    const Song& song, const beat_edit::BeatEdit& edit) {
  return playedOf(saveSongEdit(catalogue_, song.s_Name, edit));
}

std::variant<BeatMapSongs::Played, std::string> BeatMapFiles::saveAnalysis(
    const Song& song, const nlohmann::ordered_json& analysis) {
  return playedOf(pulserun::saveAnalysis(catalogue_, song.s_Name, analysis));
}

std::string BeatMapFiles::remove(const Song& song) {
  // The report text goes to this local stream and is dropped; the caller gets just the returned
  // string.
  std::ostringstream report;
  return removePlayerSong(catalogue_, song.s_Name, report);
}

std::variant<nlohmann::ordered_json, std::string> BeatMapFiles::analyse(const Song& song,
                                                                        const Progress& progress) {
  // The callback's first argument is ignored and the share passed on. progress may be empty, so it
  // is tested before each call.
  return analyseAgain(catalogue_, song.s_Name, [&progress](const char*, double share) {
    if (progress) progress(share);
  });
}

std::variant<std::vector<float>, std::string> BeatMapFiles::peaks(const Song& song,
                                                                  double secondsPerPeak) {
  if (!song.audio) return std::string("the song has no audio");
  auto decoded = beatmap::decodeAudioFile(song.audio->path);
  if (auto* why = std::get_if<std::string>(&decoded)) return *why;
  const beatmap::DecodedAudio& audio = std::get<beatmap::DecodedAudio>(decoded);
  // Samples per peak, at least 1 so that the divisions below never divide by zero: 0.25 s at 8000
  // Hz gives 2000.
  const auto per =
      std::max<std::size_t>(1, static_cast<std::size_t>(secondsPerPeak * audio.sampleRate));
  // Rounds up so that a short last stretch gets its own peak: 1000 samples with 441 per peak give
  // 3, the last covering samples 882 to 999. No samples give an empty vector.
  std::vector<float> out((audio.samples.size() + per - 1) / per, 0.0f);
  for (std::size_t i = 0; i < audio.samples.size(); ++i)
    out[i / per] = std::max(out[i / per], std::fabs(audio.samples[i]));
  return out;
}

}  // namespace pulserun
