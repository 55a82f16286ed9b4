#pragma once
// Opens an audio file's header with libsndfile (nothing is decoded) and describes it as an
// AudioClip: the catalogue loader's clip reader. WAV, OGG/Vorbis, FLAC and MP3 are read.

#include <filesystem>
#include <string>
#include <variant>

#include "engine/audio.h"

namespace audio {

// The clip (name = the file's stem, length = frames / sample rate), or why the file cannot be
// used, e.g. "'/songs/a.txt' is not an audio file the game can read (WAV, OGG, FLAC or MP3)".
std::variant<engine::AudioClip, std::string> readClipHeader(const std::filesystem::path& file);

}  // namespace audio
