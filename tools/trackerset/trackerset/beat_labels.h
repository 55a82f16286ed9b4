#pragma once
// The true beats of a played module: every row that starts a beat by the module's own count (its
// rows per beat, counted from the top of each pattern as a tracker highlights them), from the
// first row that starts a note that is heard to the last. The rows before and after are silence
// or a tail ringing out, where no listener taps; a note is heard when the sound over the tenth of
// a second after its row is within 40 dB of the module's level over its whole length (a fade-out
// counts until it is nearly gone; notes at volume 0, or after the samples end, do not).
//
// Where that count gives a tempo no listener taps (a stretch at 3 ticks a row, whose four rows
// are an eighth note; a free-time intro of 15 ticks a row), the beat cannot be trusted: that
// stretch is marked, and a benchmark scores nothing inside it.

#include <string>
#include <variant>
#include <vector>

#include "trackerset/module_walk.h"

namespace trackerset {

// The tempi a beat of the module's count may have and still be the one a listener taps.
inline constexpr double kSlowestTrustedBpm = 60.0, kFastestTrustedBpm = 180.0;

struct UnscoredSpan {
  double from = 0.0, to = 0.0;  // seconds; the beats at either end still count
};

struct ModuleBeats {
  std::vector<double> beats;  // seconds, ascending; none inside an unscored span
  std::vector<UnscoredSpan> unscored;
  int rowsPerBeat = 0;
};

// The beats, or why the module's beat cannot be told at all: a tempo mode in which the player
// does not say its rows per beat, or a count that changes within the music.
std::variant<ModuleBeats, std::string> beatsOf(const WalkedModule& module);

}  // namespace trackerset
