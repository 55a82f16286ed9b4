/*
 * Maps scale steps to MIDI pitches by splitting a step into an octave and one of seven degrees,
 * then looking the degree up in the mode's semitone table. The reverse search calls the same
 * mapping on a few candidate steps, so both directions agree. Key and mode names are matched
 * exactly, and a failed parse leaves its output argument untouched.
 */
#include "songgen/scale.h"

#include <cmath>

namespace songgen {
namespace {

const std::array<int, 7>& intervals(Mode mode) {
  static const std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
  static const std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
  static const std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
  static const std::array<int, 7> kMixolydian{0, 2, 4, 5, 7, 9, 10};
  static const std::array<int, 7> kPhrygian{0, 1, 3, 5, 7, 8, 10};
  static const std::array<int, 7> kLydian{0, 2, 4, 6, 7, 9, 11};
  static const std::array<int, 7> kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};
  switch (mode) {
    case Mode::Major:
      return kMajor;
    case Mode::Minor:
      return kMinor;
    case Mode::Dorian:
      return kDorian;
    case Mode::Mixolydian:
      return kMixolydian;
    case Mode::Phrygian:
      return kPhrygian;
    case Mode::Lydian:
      return kLydian;
    case Mode::HarmonicMinor:
      return kHarmonicMinor;
  }
  return kMajor;
}

int floorDiv(int a, int b) {
  // C++ division truncates toward zero; this rounds down, so -1 / 7 gives -1 and not 0.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

struct ModeName {
  const char* name;
  Mode mode;
};
constexpr ModeName kModes[] = {
    {"major", Mode::Major},
    {"minor", Mode::Minor},
    {"dorian", Mode::Dorian},
    {"mixolydian", Mode::Mixolydian},
    {"phrygian", Mode::Phrygian},
    {"lydian", Mode::Lydian},
    {"harmonic_minor", Mode::HarmonicMinor},
};

}  // namespace

int Scale::pitch(int step, int tonicMidi) const {
  // The second % 12 keeps the remainder positive when tonicMidi is below tonic. With tonicMidi 60
  // and tonic 9, 51 % 12 is 3 and the base is 57.
  const int base = tonicMidi - ((tonicMidi - tonic) % 12 + 12) % 12;
  const int octave = floorDiv(step, 7);
  // Always 0 to 6 thanks to the floor. Step -1 in C major at 60 is octave -1, degree 6: 60 - 12 +
  // 11 = 59.
  const int degree = step - octave * 7;
  return base + octave * 12 + intervals(mode)[static_cast<std::size_t>(degree)];
}

int Scale::nearestStep(double midi, int tonicMidi) const {
  int best = 0;
  double bestDistance = 1e9;
  // Seven steps span twelve semitones. For 66.4 over 60 in C major the guess is 3, and the search
  // finds step 4 (67) closer than step 3 (65).
  const int guess = static_cast<int>(std::floor((midi - tonicMidi) * 7.0 / 12.0));
  for (int s = guess - 3; s <= guess + 3; ++s) {
    const double d = std::fabs(pitch(s, tonicMidi) - midi);
    if (d < bestDistance) {
      bestDistance = d;
      best = s;
    }
  }
  return best;
}

bool parseKey(const std::string& text, int& pitchClass) {
  static const char* const kNames[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                       "F#", "G",  "G#", "A",  "A#", "B"};
  static const char* const kFlats[] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                       "Gb", "G",  "Ab", "A",  "Bb", "B"};
  for (int i = 0; i < 12; ++i) {
    if (text == kNames[i] || text == kFlats[i]) {
      pitchClass = i;
      return true;
    }
  }
  return false;
}

bool parseMode(const std::string& text, Mode& mode) {
  for (const ModeName& m : kModes) {
    if (text == m.name) {
      mode = m.mode;
      return true;
    }
  }
  return false;
}

const char* modeName(Mode mode) {
  for (const ModeName& m : kModes)
    if (m.mode == mode) return m.name;
  return "major";
}

bool isMinorLike(Mode mode) {
  // A third of three semitones: true for minor, dorian, phrygian and harmonic minor.
  return intervals(mode)[2] == 3;
}

std::vector<int> chordSteps(int degree, bool seventh) {
  // Steps may pass 6, as in 4, 6, 8, 10 for a seventh on degree 4; pitch() carries them into the
  // next octave.
  std::vector<int> steps{degree, degree + 2, degree + 4};
  if (seventh) steps.push_back(degree + 6);
  return steps;
}

double midiToHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace songgen
