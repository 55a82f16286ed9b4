#pragma once
// Labelled test material for beat import: short songs whose true beats are known because they
// were composed, each with a JSON label file. The set covers what trips a beat tracker up: steps
// and ramps of tempo, quiet intros, swing, a one-drop groove with the kick on beat three only,
// and fast and slow tempos.
//
// A label file, e.g. tempo_step.json:
//   {"audio": "tempo_step.ogg", "sampleRate": 44100, "frames": 1764000,
//    "description": "...", "tempo": [{"beat": 0, "seconds": 0, "bpm": 100}, ...],
//    "beats": [0, 0.6, ...], "beatSamples": [0, 26460, ...], "downbeats": [...],
//    "kicks": [...], "kickSamples": [...], "map": [...]}
// Times are seconds from the first sample, each exactly sample / sampleRate.

#include <string>
#include <vector>

#include "songgen/composition.h"
#include "songgen/song_definition.h"

namespace songgen {

struct TestPiece {
  std::string file;  // stem of the audio and label files
  std::string description;
  SongDefinition song;
};

std::vector<TestPiece> testPieces();

// The label file's text for `piece`, composed as `composition`.
std::string testLabels(const TestPiece& piece, const Composition& composition);

}  // namespace songgen
