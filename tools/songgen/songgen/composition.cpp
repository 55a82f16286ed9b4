/*
 * Builds a song in dependency order: the arrangement and timeline first, then the beat map, which
 * fills in the plan before the score and its parts are written. Beats and lengths are then read
 * from that same plan and timeline.
 */
#include "songgen/composition.h"

#include <cmath>

#include "songgen/arrangement.h"
#include "songgen/audio_buffer.h"
#include "songgen/beat_map.h"
#include "songgen/score.h"

namespace songgen {

Composition compose(const SongDefinition& song) {
  // Each part forks its own numbered stream, so extra draws in one leave the others alone.
  const Rng rng(song.seed);
  Arrangement plan = arrange(song, rng.fork(1));
  const Timeline time = makeTimeline(song);
  planBeatMap(plan, time, *song.style, song.distanceBeat, rng.fork(2));

  Composition c;
  c.style = song.style;
  c.tempo = song.tempo;
  c.introGainDb = song.introGainDb;
  Score score(song, plan, time, c.notes);
  writeDrums(score, rng.fork(3));
  writeBass(score, rng.fork(4));
  writeHarmony(score, rng.fork(5));
  writeLead(score, rng.fork(6));
  writeTransitions(score, rng.fork(7));

  c.beats = collectBeats(plan, time, song.distanceBeat);
  const int bars = static_cast<int>(plan.bars.size());
  c.frames =
      time.sample(Score::at(bars, 0)) + static_cast<std::int64_t>(kTailSeconds * kSampleRate);
  // Without an intro this stays 0 and introEnd falls on the first bar's start.
  int introBars = 0;
  while (introBars < bars &&
         plan.bars[static_cast<std::size_t>(introBars)].kind == SectionKind::Intro) {
    ++introBars;
  }
  c.introEnd = time.sample(Score::at(introBars, 0));
  return c;
}

}  // namespace songgen
