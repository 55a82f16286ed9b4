#pragma once
// Song audio to and from files, through libsndfile: OGG/Vorbis for the game, WAV for listening
// and checks. Encoding goes through memory, so a file on disk is only ever written whole.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "songgen/audio_buffer.h"

namespace songgen {

enum class AudioFormat { OggVorbis, Wav };

// The encoded file, or why encoding failed. An Ogg stream gets `serial` as its serial number, so
// the same sound always gives the same bytes.
std::variant<std::vector<std::uint8_t>, std::string> encodeAudio(const StereoBuffer& sound,
                                                                 AudioFormat format,
                                                                 std::uint32_t serial = 1);

// Writes `bytes` to `file` through a temporary file beside it, so a reader never sees half a file.
std::string writeFileAtomically(const std::filesystem::path& file,
                                const std::vector<std::uint8_t>& bytes);

// Decodes a whole file (any format libsndfile reads) to stereo; a mono file fills both sides.
std::variant<StereoBuffer, std::string> decodeAudio(const std::filesystem::path& file);
std::variant<StereoBuffer, std::string> decodeAudio(const std::vector<std::uint8_t>& bytes);

// The largest absolute sample of either side.
float peakOf(const StereoBuffer& sound);

}  // namespace songgen
