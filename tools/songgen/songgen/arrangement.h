#pragma once
// A song's plan bar by bar: which section each bar is in, its energy, its chord, which part the
// player follows there, and the sixteenths of its beat map. The composer's parts read the plan;
// none of them decides the form on its own.

#include <vector>

#include "songgen/rng.h"
#include "songgen/song_definition.h"
#include "songgen/timeline.h"

namespace songgen {

// The part whose notes the beat map follows in a section.
enum class MapCarrier { Drums, Lead, Chords };

struct BarPlan {
  int section = 0;  // index into the structure
  SectionKind kind = SectionKind::Verse;
  int inSection = 0;  // this bar's place in its section
  int sectionBars = 8;
  int energy = 2;     // 0 breakdown, 1 intro/outro, 2 verse, 3 chorus, 4 drop
  bool lift = false;  // the second half of a 16-bar section: more hats, the arpeggio joins
  int chord = 0;      // scale degree of the bar's chord
  MapCarrier carrier = MapCarrier::Drums;
  std::vector<int> mapSteps;   // main beats, in sixteenths of the bar
  std::vector<int> fillSteps;  // drum-fill hits, left to the gap filter
  float gainDb = 0.0f;
};

struct Arrangement {
  std::vector<BarPlan> bars;  // the final hit lands on the downbeat after the last of these
};

Arrangement arrange(const SongDefinition& song, Rng rng);

// The song's tempo beat by beat: its sections, the final bar and the ringing tail.
Timeline makeTimeline(const SongDefinition& song);

// Beats in a bar; the generator writes 4/4 only.
inline constexpr int kBeatsPerBar = 4;
// Bars after the last section: the final hit and its tail.
inline constexpr int kEndingBars = 2;

}  // namespace songgen
