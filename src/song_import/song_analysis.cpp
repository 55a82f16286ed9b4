/*
 * Turns one audio file into beats and a beat map: it decodes the file, cuts the samples to the
 * music span where an MP3 still carries its padding, runs the detector on what is left and builds
 * the map from the beats found. A stage that fails ends the call with a text in place of the
 * analysis. Decoding and detection report their progress on one shared scale from 0 to 1.
 */
#include "song_import/song_analysis.h"

#include "audio/mp3_priming.h"
#include "catalogue/beat_time_analysis.h"

namespace song_import {

namespace {
// Decoding is about a seventh of a song's work, the beat detection the rest.
constexpr double kDecodeShare = 0.15;
}  // namespace

std::variant<SongAnalysis, std::string> analyseSong(const std::filesystem::path& file,
                                                    const beat_detector::Entry& detector,
                                                    std::optional<double> bpm,
                                                    const AnalysisStage& progress) {
  const auto report = [&](double share, const char* stage) {
    if (progress) progress(share, stage);
  };
  auto decoded = beatmap::decodeAudioFile(
      file, [&](double share) { report(kDecodeShare * share, "decoding"); });
  if (auto* why = std::get_if<std::string>(&decoded)) return std::move(*why);
  SongAnalysis song;
  song.audio = std::get<beatmap::DecodedAudio>(std::move(decoded));
  // The music where the game's stream plays it (an MP3 whose decoder left its delay in).
  if (const std::optional<audio::MusicSpan> music = audio::untrimmedMp3Span(file);
      music && song.audio.samples.size() >= static_cast<std::size_t>(music->skip + music->frames)) {
    std::vector<float>& samples = song.audio.samples;
    // The front is cut first, so that the resize then cuts only the tail; the size check above
    // means it can never pad with silence. With skip 1000 and frames 50000, the samples from 1000
    // to 50999 stay.
    samples.erase(samples.begin(), samples.begin() + music->skip);
    samples.resize(static_cast<std::size_t>(music->frames));
  }
  auto analysed = detector.analyseBeats(song.audio, {bpm}, [&](const char* stage, double share) {
    // Detection fills what decoding left: half way through it reports 0.15 + 0.85 * 0.5 = 0.575.
    report(kDecodeShare + (1.0 - kDecodeShare) * share, stage);
  });
  if (auto* why = std::get_if<std::string>(&analysed)) return file.string() + ": " + *why;
  song.beats = std::get<beatmap::BeatAnalysis>(std::move(analysed));
  song.map = pulserun::makeImportedBeatMap(song.beats.beats, song.audio.seconds());
  if (song.map.kept < kMinimumKeptBeats)
    return file.string() + ": only " + std::to_string(song.map.kept) +
           " beats are left for the track, which needs " + std::to_string(kMinimumKeptBeats);
  report(1.0, "done");
  return song;
}

}  // namespace song_import
