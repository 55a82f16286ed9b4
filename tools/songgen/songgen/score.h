#pragma once
// What the parts of a composition share while they write: the song, its style and plan, the
// timeline, and the note list, with positions given in beats and turned into samples here.

#include <vector>

#include "songgen/arrangement.h"
#include "songgen/note.h"
#include "songgen/rng.h"
#include "songgen/song_definition.h"
#include "songgen/timeline.h"

namespace songgen {

class Score {
 public:
  Score(const SongDefinition& song, const Arrangement& plan, const Timeline& time,
        std::vector<Note>& notes)
      : song(song), style(*song.style), plan(plan), time(time), notes_(notes) {}

  // A note from beat `beat` for `beats` beats (the length runs on the swung timeline too).
  void add(Instrument instrument, double beat, double beats, float pitch, float velocity,
           float pan = 0.0f);
  static double at(int bar, double sixteenth) { return bar * kBeatsPerBar + sixteenth / 4.0; }

  const SongDefinition& song;
  const Style& style;
  const Arrangement& plan;
  const Timeline& time;

 private:
  std::vector<Note>& notes_;
};

// The parts, one file each. Each draws from its own random stream.
void writeDrums(Score& score, Rng rng);
void writeBass(Score& score, Rng rng);
void writeHarmony(Score& score, Rng rng);
void writeLead(Score& score, Rng rng);
void writeTransitions(Score& score, Rng rng);

// The chord of a bar as MIDI pitches, voiced close to the previous chord.
std::vector<int> voiceChord(const Scale& scale, int degree, bool seventh,
                            const std::vector<int>& previous);

// Hit strength of a pattern character: 'X' 1, 'x' 0.8, 'o' 0.42; 0 for a rest.
float patternVelocity(char c);

}  // namespace songgen
