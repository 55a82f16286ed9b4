#pragma once
// A style: the drum, bass and chord patterns of each energy level and the sound of every
// instrument. A song picks one by name and adds its own tempo, key, mode, swing, structure and
// seed. Patterns are sixteen sixteenths of a bar:
//   drums   'X' accent, 'x' hit, 'o' ghost, '.' rest
//   bass    'x' root, 'o' root an octave up, '5' fifth, '3' third, '-' hold, '.' rest
//   chords  'x' hit, '-' hold, '.' rest
// Energy levels: 0 breakdown (no drums), 1 intro and outro, 2 verse, 3 chorus, 4 drop.

#include <array>
#include <string>
#include <vector>

#include "songgen/note.h"
#include "songgen/timeline.h"

namespace songgen {

enum class Wave { Sine, Triangle, Saw, Square, Pulse };
enum class ChordVoice { Keys, Pluck, Stab, Organ, Pulse };
enum class LeadVoice { Synth, Bell, Pluck };

using Patterns = std::array<const char*, 5>;  // by energy level; "" plays nothing

struct DrumSound {
  float kickStartHz = 150.0f, kickEndHz = 48.0f, kickPitchDecay = 0.035f, kickDecay = 0.30f;
  float kickDrive = 1.5f, kickClick = 0.35f;
  float snareToneHz = 190.0f, snareTone = 0.45f, snareDecay = 0.14f, snareCutoff = 1400.0f;
  float hatCutoff = 7500.0f, hatDecay = 0.045f, openDecay = 0.28f;
  bool chip = false;  // square-wave kick and stepped noise, as an old console made them
};

struct BassSound {
  Wave wave = Wave::Saw;
  float cutoff = 380.0f;    // Hz
  float envOctaves = 2.0f;  // filter opening at the attack
  float envDecay = 0.12f;   // s
  float resonance = 1.2f;   // Q
  float sub = 0.5f;         // a sine at the root under the wave, for weight
  bool reese = false;       // two detuned saws beating slowly
  float gate = 0.9f;        // share of the step held
};

struct PadSound {
  Wave wave = Wave::Saw;
  int voices = 3;
  float detuneCents = 9.0f;
  float cutoff = 1800.0f;
  float attack = 0.35f, release = 0.6f;
};

struct ChordSound {
  ChordVoice voice = ChordVoice::Keys;
  bool seventh = false;
  float cutoff = 2400.0f;
  float decay = 0.9f;  // s, the hit's fall
};

struct LeadSound {
  LeadVoice voice = LeadVoice::Synth;
  Wave wave = Wave::Saw;
  float cutoff = 2600.0f;
  float vibrato = 0.15f;  // semitones
  float attack = 0.006f, release = 0.12f;
  int octave = 0;  // shift from the default register
};

struct MixLevels {
  float kick = 1.0f, snare = 0.7f, hats = 0.35f, perc = 0.3f;
  float bass = 0.55f, pad = 0.22f, chords = 0.32f, lead = 0.36f, arp = 0.16f, fx = 0.25f;
  float reverb = 0.18f, delay = 0.22f;
  float sidechain = 0.0f;     // depth of the kick's ducking of bass, chords and pads
  float loudnessDb = -14.0f;  // RMS the master is brought to, before the limiter
  float crackle = 0.0f;       // a record's dust
};

struct Style {
  const char* name = "";
  Patterns kick, snare, hats, openHats, perc;
  Instrument snareVoice = Instrument::Snare;  // Snare, Clap or Rim
  Instrument percVoice = Instrument::Shaker;  // Shaker, Ride, Rim or Clap
  Patterns bass;
  Patterns chords;
  std::array<bool, 5> pad{};  // a held pad at this energy
  std::array<bool, 5> arp{};  // arpeggio at this energy
  bool arpEighths = false;    // arpeggio in eighths rather than sixteenths
  bool syncopation = true;    // beat maps may use off-beat accents
  float density = 1.0f;       // > 1: sparser beat maps
  SwingUnit swingUnit = SwingUnit::Sixteenth;
  DrumSound drums;
  BassSound bassSound;
  PadSound padSound;
  ChordSound chordSound;
  LeadSound leadSound;
  MixLevels mix;
};

// The style of that name, or nullptr.
const Style* findStyle(const std::string& name);
std::vector<std::string> styleNames();

}  // namespace songgen
