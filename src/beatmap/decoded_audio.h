#pragma once
// A whole audio file decoded to one channel for analysis: the channels are averaged, the sample
// rate kept. libsndfile reads it, so WAV, OGG/Vorbis, FLAC and MP3 all work; anything else is
// refused with a message that says what the file is not.

#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace beatmap {

struct DecodedAudio {
  std::vector<float> samples;  // mono, -1..1
  double sampleRate = 0.0;
  int channels = 0;  // of the file, before the mix-down

  double seconds() const { return sampleRate > 0 ? samples.size() / sampleRate : 0.0; }
};

// Called now and then with the share of the file read so far, 0 to 1.
using DecodeProgress = std::function<void(double)>;

// The decoded file, or why it cannot be read ("'x.txt' is not an audio file the game can read
// (WAV, OGG, FLAC or MP3), or it is damaged").
std::variant<DecodedAudio, std::string> decodeAudioFile(const std::filesystem::path& file,
                                                        const DecodeProgress& progress = {});

}  // namespace beatmap
