#pragma once
// What a composition is made of: notes for the instruments, and the beats of its beat map.

#include <cstdint>

namespace songgen {

enum class Instrument : std::uint8_t {
  Kick,
  Snare,
  Clap,
  Rim,
  ClosedHat,
  OpenHat,
  Shaker,
  Ride,
  Crash,
  Tom,
  Bass,
  Pad,
  Chord,  // the style's chord voice: keys, pluck, stab or organ
  Lead,
  Arp,
  Riser,
  Impact,
};

struct Note {
  Instrument instrument = Instrument::Kick;
  std::int64_t start = 0;   // first sample
  std::int64_t length = 0;  // samples the note is held; its release rings on after
  float pitch = 60.0f;      // MIDI note number (drums: ignored or a tuning offset)
  float velocity = 1.0f;    // 0..1
  float pan = 0.0f;         // -1 left .. 1 right
  std::uint32_t seed = 1;   // seeds the voice's noise; the mixer gives each distinct note its own
};

// A beat of the map. Main beats are spaced at least the song's distanceBeat apart; fill beats
// (the hits of a drum fill) may be closer, and the gap filter is left to thin them.
enum class BeatRole : std::uint8_t { Main, Fill };

struct BeatMark {
  std::int64_t sample = 0;
  BeatRole role = BeatRole::Main;
};

}  // namespace songgen
