#pragma once
// A composed song: every note of every instrument at its sample, the beat map taken from the
// same positions, and how long the audio runs. compose() is pure: the same definition gives the
// same composition, note for note.

#include <cstdint>
#include <vector>

#include "songgen/note.h"
#include "songgen/song_definition.h"

namespace songgen {

struct Composition {
  const Style* style = nullptr;
  std::vector<Note> notes;      // in the order the parts wrote them
  std::vector<BeatMark> beats;  // ascending, the last on the final hit
  std::int64_t frames = 0;      // length of the audio
  std::int64_t introEnd = 0;    // first sample after the intro
  float introGainDb = 0.0f;
  double tempo = 120.0;  // the opening tempo; the delay's time follows it
};

Composition compose(const SongDefinition& song);

// Seconds of sound after the final hit: its ring and a fade.
inline constexpr double kTailSeconds = 4.0;

}  // namespace songgen
