#pragma once
// Keys, scales and the chords built on them. Melodies and chords are written in scale steps
// (0 = the tonic, 7 = the tonic an octave up, -1 the step below it) and turned into MIDI pitches
// only at the end, so a progression or a motif moves to any key or mode unchanged.

#include <array>
#include <string>
#include <vector>

namespace songgen {

enum class Mode { Major, Minor, Dorian, Mixolydian, Phrygian, Lydian, HarmonicMinor };

struct Scale {
  int tonic = 0;  // pitch class, 0 = C
  Mode mode = Mode::Major;

  // The MIDI pitch of scale step `step`, counted from the tonic in the octave of `tonicMidi`'s
  // octave (tonicMidi is rounded down to this scale's tonic).
  int pitch(int step, int tonicMidi) const;
  // The step whose pitch is nearest to `midi` (ties go down).
  int nearestStep(double midi, int tonicMidi) const;
};

// "C", "C#", "Db", ... "B"; false for anything else.
bool parseKey(const std::string& text, int& pitchClass);
// "major", "minor", "dorian", "mixolydian", "phrygian", "lydian", "harmonic_minor".
bool parseMode(const std::string& text, Mode& mode);
const char* modeName(Mode mode);
bool isMinorLike(Mode mode);

// The steps of a chord on scale degree `degree`: root, third, fifth (and seventh when asked).
std::vector<int> chordSteps(int degree, bool seventh);

double midiToHz(double midi);

}  // namespace songgen
