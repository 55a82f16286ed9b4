#pragma once
// One song from definition to file contents: composed, mixed, encoded, with its beat map.

#include <cstdint>
#include <string>
#include <vector>

#include "songgen/audio_buffer.h"
#include "songgen/composition.h"
#include "songgen/master.h"
#include "songgen/song_definition.h"

namespace songgen {

struct RenderedSong {
  std::string beatTimes;   // the catalogue's s_TimeBeat
  std::size_t pieces = 0;  // beats in it
  std::size_t kept = 0;    // beats the game's gap filter keeps
  double seconds = 0.0;    // length of the audio
  MasterReport master;
  float decodedPeak = 0.0f;         // the largest sample of the file as a player decodes it
  std::vector<std::uint8_t> audio;  // the OGG/Vorbis file; empty for a placeholder
};

// Throws std::runtime_error with the song's name when anything fails.
RenderedSong renderSong(const SongDefinition& song);

// The highest sample a shipped file may decode to: clear of full scale.
inline constexpr float kDecodedPeakLimit = 0.98f;

// Encodes `sound` to OGG/Vorbis so that it decodes below kDecodedPeakLimit, turning `sound`
// down as far as that needs; `decodedPeak` receives the decoded peak.
std::vector<std::uint8_t> encodeWithoutClipping(StereoBuffer& sound, std::uint32_t serial,
                                                float& decodedPeak);

// The Ogg serial number a song's file gets: from its seed and file name, never the clock.
std::uint32_t streamSerial(const SongDefinition& song);

}  // namespace songgen
