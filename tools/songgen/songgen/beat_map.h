#pragma once
// The beat map, written from the composition: each bar's main beats are chosen from a set of
// rhythms so that a section's beats come about as often as its kind asks (sparse in intros and
// breakdowns, dense in choruses and drops, off-beat accents where the style allows them), never
// closer than the song's distanceBeat. Drum fills add their hits too; those may be closer, and
// the game's gap filter thins them exactly as a run will, with no main beat lost to it.

#include <cstdint>
#include <string>
#include <vector>

#include "songgen/arrangement.h"
#include "songgen/note.h"
#include "songgen/style.h"
#include "songgen/timeline.h"

namespace songgen {

// Fills in every bar's mapSteps and fillSteps.
void planBeatMap(Arrangement& plan, const Timeline& time, const Style& style, float distanceBeat,
                 Rng rng);

// No beat is mapped before this: the runner needs a moment after the tap.
inline constexpr double kFirstBeatSeconds = 2.0;

// The beats of a planned song, ascending, ending on the final hit; fills that would make the gap
// filter drop a main beat are left out.
std::vector<BeatMark> collectBeats(const Arrangement& plan, const Timeline& time,
                                   float distanceBeat);

// A sample's time as the beat track reads it: the 32-bit float nearest to sample / rate.
float beatSeconds(std::int64_t sample);

// "2.4#3#3.6...": each time as the shortest decimal that reads back as that float. Throws if a
// time would not read back to its own sample.
std::string beatTimeString(const std::vector<BeatMark>& beats);

}  // namespace songgen
