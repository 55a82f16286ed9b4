#pragma once
// A tracker module (.mod, .xm, .s3m, .it and the rest libopenmpt reads) rendered to stereo, with
// the moment each of its rows started as it played. The rows are read from libopenmpt's own
// position as it renders, so speed and tempo changes, pattern breaks, jumps, loops and row delays
// all count exactly as the player plays them.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "songgen/audio_buffer.h"

namespace trackerset {

struct PlayedRow {
  double seconds = 0.0;  // when the row started, to a fraction of a millisecond
  int order = 0, pattern = 0, row = 0;
  int speed = 0;            // ticks per row
  double tempo = 0.0;       // the module's tempo setting (a tick lasts 2.5 / tempo s)
  int rowsPerBeat = 0;      // the module's own setting, 0 when it cannot be read (modern tempo)
  bool startsNote = false;  // some channel starts a note on it
};

struct WalkedModule {
  songgen::StereoBuffer sound;  // at songgen::kSampleRate
  std::vector<PlayedRow> rows;  // every row in the order played (a repeated row once per play)
  std::string title;
};

// The module in `bytes` played once through from its first order, or why it cannot be.
std::variant<WalkedModule, std::string> walkModule(const std::vector<std::byte>& bytes);

}  // namespace trackerset
