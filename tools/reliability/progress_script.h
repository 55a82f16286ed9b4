#pragma once
// A long, repeatable sequence of progress writes made the way the game makes them: each step is
// one call on PlayerPrefsController (a best score, a rank, a like, an unlock type or the song to
// play) against the current World's settings store. Step n of a seed is always the same write,
// so a process that checks a store can replay the steps another process acknowledged.
//
// Applying a step a second time changes nothing, so a writer that restarts may begin again at
// the first step it was not sure of.

#include <cstdint>
#include <string>

namespace reliability {

struct ProgressWrite {
  enum class Kind { BestScore, Rank, Like, UnlockType, MusicPlay };
  Kind kind = Kind::BestScore;
  int song = 0;  // a catalogue index, or an imported song's progress key (1000 and up)
  int value = 0;
};

ProgressWrite progressWriteAt(std::uint64_t seed, std::uint64_t step);

// Makes the write through the game's facade, on World::current()'s store.
void applyProgressWrite(const ProgressWrite& write);

// "rank 7 = 2", for messages.
std::string describe(const ProgressWrite& write);

}  // namespace reliability
