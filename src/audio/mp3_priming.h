#pragma once
// Where the music of an MP3 starts and ends when its decoder cannot tell. libsndfile decodes MP3
// through mpg123, which drops the encoder's delay, its own 529 samples and the padding whenever a
// LAME/Xing header says how many; an MP3 made by iTunes says it instead in an "iTunSMPB" comment
// of its ID3v2 tag (" 00000000 DELAY PADDING LENGTH ...", in hex), which mpg123 does not read.
// For such a file, decoded whole to the delay, the 529 samples and the length or more, the music
// is the LENGTH frames after DELAY + 529. The import, the catalogue's clip reader and the game's
// stream all place the music so, and so agree with each other and with the same song as FLAC.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace audio {

struct ItunesPriming {
  std::int64_t delay = 0;   // frames the encoder put before the music
  std::int64_t length = 0;  // frames of music
};

// The comment's figures from the start of a file (its ID3v2 tag); none when it has no such
// comment, or one that does not read as figures.
std::optional<ItunesPriming> readItunesPriming(std::string_view fileStart);

struct MusicSpan {
  std::int64_t skip = 0;    // frames decoded before the music
  std::int64_t frames = 0;  // frames of music
};

// For an MP3 whose decoder left the delay in: where its music lies. None for any other file
// (every file mpg123 trims itself, and every file without the comment).
std::optional<MusicSpan> untrimmedMp3Span(const std::filesystem::path& file);

}  // namespace audio
