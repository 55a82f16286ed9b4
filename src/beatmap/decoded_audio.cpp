#include "beatmap/decoded_audio.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <system_error>

namespace beatmap {
namespace {

constexpr int kReservedSeconds = 30 * 60;

}  // namespace

std::variant<DecodedAudio, std::string> decodeAudioFile(const std::filesystem::path& file,
                                                        const DecodeProgress& progress) {
  const std::string path = file.string();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return "'" + path + "' does not exist";
  if (!std::filesystem::is_regular_file(status)) return "'" + path + "' is not a regular file";

  SF_INFO info{};
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> sound(sf_open(path.c_str(), SFM_READ, &info),
                                                    sf_close);
  // libsndfile's own texts ("Format not recognised.") name its workings, not what the file is.
  if (!sound)
    return "'" + path + "' is not an audio file the game can read (WAV, OGG, FLAC or MP3), or " +
           "it is damaged";
  if (info.samplerate <= 0 || info.channels <= 0)
    return "'" + path + "' is damaged: its header gives no sample rate or no channels";

  DecodedAudio audio;
  audio.sampleRate = info.samplerate;
  audio.channels = info.channels;
  // An MP3's frame count is only an estimate, and an Ogg stream cut inside a page claims a length
  // of millions of years: read until the decoder has no more, and reserve no more than a long
  // song needs.
  const sf_count_t longSong = static_cast<sf_count_t>(kReservedSeconds) * info.samplerate;
  if (info.frames > 0)
    audio.samples.reserve(static_cast<std::size_t>(std::min(info.frames, longSong)));
  constexpr sf_count_t kChunk = 16384;
  std::vector<float> chunk(static_cast<std::size_t>(kChunk * info.channels));
  const float scale = 1.0f / static_cast<float>(info.channels);
  int reported = -1;
  for (;;) {
    const sf_count_t got = sf_readf_float(sound.get(), chunk.data(), kChunk);
    if (got <= 0) break;
    for (sf_count_t f = 0; f < got; ++f) {
      float sum = 0.0f;
      for (int c = 0; c < info.channels; ++c)
        sum += chunk[static_cast<std::size_t>(f * info.channels + c)];
      audio.samples.push_back(sum * scale);
    }
    if (progress && info.frames > 0) {
      const double share = static_cast<double>(audio.samples.size()) / info.frames;
      if (static_cast<int>(share * 100) != reported) {
        reported = static_cast<int>(share * 100);
        progress(share < 1.0 ? share : 1.0);
      }
    }
  }
  if (sf_error(sound.get()) != SF_ERR_NO_ERROR)
    return "'" + path + "' is damaged part way: its sound cannot be decoded to the end";
  if (audio.samples.empty()) return "'" + path + "' holds no sound";
  return audio;
}

}  // namespace beatmap
