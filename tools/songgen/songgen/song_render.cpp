/*
 * Takes one song from definition to finished output: compose, write the beat times as text, then
 * mix and encode. A placeholder leaves after the beat map with no audio. Encoding is a loop that
 * decodes its own result to measure the real peak, and a failure at any stage surfaces as an
 * exception carrying the song's name.
 */
#include "songgen/song_render.h"

#include <stdexcept>

#include "catalogue/beat_time_string.h"
#include "songgen/audio_file.h"
#include "songgen/beat_map.h"
#include "songgen/mixer.h"
#include "songgen/rng.h"

namespace songgen {

std::vector<std::uint8_t> encodeWithoutClipping(StereoBuffer& sound, std::uint32_t serial,
                                                float& decodedPeak) {
  // The codec's band limit can lift a limited peak by a dB or two; when the decoded sound would
  // reach full scale, turn the whole song down by the overshoot and encode it again.
  for (int attempt = 0;; ++attempt) {
    auto encoded = encodeAudio(sound, AudioFormat::OggVorbis, serial);
    if (auto* error = std::get_if<std::string>(&encoded)) throw std::runtime_error(*error);
    auto decoded = decodeAudio(std::get<std::vector<std::uint8_t>>(encoded));
    if (auto* error = std::get_if<std::string>(&decoded)) throw std::runtime_error(*error);
    decodedPeak = peakOf(std::get<StereoBuffer>(decoded));
    if (decodedPeak <= kDecodedPeakLimit)
      return std::get<std::vector<std::uint8_t>>(std::move(encoded));
    // Attempt 3 is the fourth encoding, after three rounds of turning down.
    if (attempt == 3) {
      throw std::runtime_error("the encoded sound still peaks at " + std::to_string(decodedPeak));
    }
    // Aims 2% under the limit: a peak 1.1 times the limit gives a gain of about 0.891. The gain is
    // applied to the caller's buffer, so it builds up over the attempts.
    const float gain = kDecodedPeakLimit * 0.98f / decodedPeak;
    for (std::size_t i = 0; i < sound.frames(); ++i) {
      sound.left[i] *= gain;
      sound.right[i] *= gain;
    }
  }
}

std::uint32_t streamSerial(const SongDefinition& song) {
  // Depends on the seed and file name alone, so the serial stays the same from run to run.
  return static_cast<std::uint32_t>(hashSeed(song.seed, song.file.c_str()) >> 17);
}

RenderedSong renderSong(const SongDefinition& song) {
  try {
    const Composition c = compose(song);
    RenderedSong out;
    out.beatTimes = beatTimeString(c.beats);
    out.pieces = c.beats.size();
    // Counts from the text parsed back and not from c.beats, so kept matches what the written beat
    // times yield.
    out.kept = filterBeatTimes(parseBeatTimes(out.beatTimes), song.distanceBeat).size();
    out.seconds = static_cast<double>(c.frames) / kSampleRate;
    if (song.placeholder()) return out;
    StereoBuffer sound = mixSong(c, &out.master);
    out.audio = encodeWithoutClipping(sound, streamSerial(song), out.decodedPeak);
    return out;
  } catch (const std::exception& e) {
    throw std::runtime_error("song \"" + song.name + "\": " + e.what());
  }
}

}  // namespace songgen
