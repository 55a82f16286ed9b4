#pragma once
// The song catalogue's records: one Song per song, the catalogue DataSong, and the unlock type.
// A song's position in DataSong::songs is its catalogue index, the key of everything stored about
// it; a song that fails its checks keeps its place (marked unplayable) so indices never shift.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.h"

enum class TypeSong : std::int32_t { Default = 0, Ad = 1, Currency_Soft = 2 };

// "Default", "Ad" or "Currency_Soft".
const char* typeSongName(TypeSong type);
// Reads a name as typeSongName writes it; false for anything else.
bool parseTypeSongName(const std::string& text, TypeSong& out);

struct Song {
  std::int32_t id = 0;
  std::string s_Name;
  std::string name_bin;
  float distanceBeat = 0.0f;
  float distanceBeatNew = 0.0f;
  bool filterBeat = false;
  TypeSong typeSong = TypeSong::Default;
  std::string s_TimeBeat;
  // The tempo of the music in beats per minute, as the song's maker knows it (the synthesizer's
  // definition, the import's analysis); 0 when the catalogue does not say. Shown, never played.
  float bpm = 0.0f;
  // Who made the music, as the file's tags say; empty when unknown.
  std::string artist;
  // The cover image's path, resolved against the catalogue's folder; empty when the song has none
  // (or the one named could not be used: the song still plays, without it).
  std::string cover;
  engine::AudioClipRef audio;  // empty: a placeholder record without a clip
  // The number the song's progress keys carry (HigScore1000, rank1000, ...) when it is not its
  // catalogue index: a song the player imported keeps its number wherever it comes to stand.
  // -1: the catalogue index.
  std::int32_t progressKey = -1;

  // Filled by the catalogue loader: false when the song failed a check and must not start a run.
  bool playable = true;
  // Removed by the player while the game runs: it keeps its place until the next start, hidden
  // from the song list.
  bool removed = false;
  std::vector<std::string> errors;

  // A run can be played with it: it has its clip and passed the catalogue check.
  bool hasPlayableAudio() const { return audio && playable; }
};

struct DataSong {
  std::vector<Song> songs;
};
