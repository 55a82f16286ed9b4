/*
 * Lays a song's sections end to end as a list of bars and turns its tempo changes into one tempo
 * per beat. arrange draws two chord progressions, one for the verse side and one for the chorus
 * side, then walks the structure and fills in a plan for each bar, leaving the step lists empty.
 * makeTimeline reads the same definition independently and runs kEndingBars past the song's own
 * bars.
 */
#include "songgen/arrangement.h"

#include <algorithm>

namespace songgen {
namespace {

int sectionEnergy(SectionKind kind) {
  switch (kind) {
    case SectionKind::Breakdown:
      return 0;
    case SectionKind::Intro:
    case SectionKind::Outro:
      return 1;
    case SectionKind::Verse:
      return 2;
    case SectionKind::Chorus:
      return 3;
    case SectionKind::Drop:
      return 4;
  }
  return 2;
}

MapCarrier sectionCarrier(SectionKind kind) {
  switch (kind) {
    case SectionKind::Chorus:
    case SectionKind::Drop:
      return MapCarrier::Lead;
    case SectionKind::Breakdown:
      return MapCarrier::Chords;
    default:
      return MapCarrier::Drums;
  }
}

// Four-bar progressions in scale degrees, for modes with a major and with a minor tonic.
const std::vector<std::vector<int>>& progressions(Mode mode) {
  // Degrees count from 0 for the tonic, so {0, 4, 5, 3} is I, V, vi, IV in major.
  static const std::vector<std::vector<int>> kMajor = {{0, 4, 5, 3}, {0, 5, 3, 4}, {3, 0, 4, 5},
                                                       {0, 3, 5, 4}, {0, 3, 0, 4}, {5, 3, 0, 4}};
  static const std::vector<std::vector<int>> kMixolydian = {
      {0, 6, 3, 0}, {0, 3, 6, 3}, {0, 4, 6, 3}, {3, 6, 0, 0}};
  static const std::vector<std::vector<int>> kLydian = {{0, 1, 0, 1}, {0, 1, 4, 0}, {3, 1, 0, 4}};
  static const std::vector<std::vector<int>> kMinor = {{0, 5, 2, 6}, {0, 6, 5, 6}, {5, 6, 0, 0},
                                                       {0, 3, 5, 4}, {0, 5, 3, 6}, {0, 3, 6, 2}};
  static const std::vector<std::vector<int>> kDorian = {
      {0, 3, 0, 3}, {0, 3, 6, 3}, {0, 1, 3, 0}, {0, 6, 3, 4}};
  static const std::vector<std::vector<int>> kPhrygian = {{0, 1, 0, 6}, {0, 1, 6, 1}, {0, 6, 5, 1}};
  static const std::vector<std::vector<int>> kHarmonicMinor = {
      {0, 5, 3, 4}, {0, 3, 4, 0}, {0, 5, 1, 4}};
  switch (mode) {
    case Mode::Major:
      return kMajor;
    case Mode::Mixolydian:
      return kMixolydian;
    case Mode::Lydian:
      return kLydian;
    case Mode::Minor:
      return kMinor;
    case Mode::Dorian:
      return kDorian;
    case Mode::Phrygian:
      return kPhrygian;
    case Mode::HarmonicMinor:
      return kHarmonicMinor;
  }
  return kMajor;
}

}  // namespace

Arrangement arrange(const SongDefinition& song, Rng rng) {
  const auto& choices = progressions(song.scale.mode);
  const std::vector<int> verse = rng.pick(choices);
  std::vector<int> chorus = rng.pick(choices);
  // Draws again until the chorus differs from the verse. The size test keeps a list with a single
  // progression from looping forever, and the loop can end because no list above repeats an entry.
  if (chorus == verse && choices.size() > 1) {
    while (chorus == verse) chorus = rng.pick(choices);
  }

  Arrangement plan;
  for (std::size_t s = 0; s < song.structure.size(); ++s) {
    const SectionSpec& spec = song.structure[s];
    // The outro borrows the chorus chords, although its energy and carrier are those of an intro.
    const bool chorusHarmony = spec.kind == SectionKind::Chorus || spec.kind == SectionKind::Drop ||
                               spec.kind == SectionKind::Outro;
    const std::vector<int>& progression = chorusHarmony ? chorus : verse;
    for (int b = 0; b < spec.bars; ++b) {
      BarPlan bar;
      bar.section = static_cast<int>(s);
      bar.kind = spec.kind;
      bar.inSection = b;
      bar.sectionBars = spec.bars;
      bar.energy = sectionEnergy(spec.kind);
      bar.lift = spec.bars == 16 && b >= 8;
      bar.carrier = sectionCarrier(spec.kind);
      // A breakdown holds each chord for two bars: the harmony slows with the drums gone.
      const int at = spec.kind == SectionKind::Breakdown ? b / 2 : b;
      // The progression repeats to fill the section: with four chords, bar 5 of a verse takes
      // entry 1, while an eight-bar breakdown steps through 0, 0, 1, 1, 2, 2, 3, 3.
      bar.chord = progression[static_cast<std::size_t>(at) % progression.size()];
      // The last bar of the song turns home.
      if (s + 1 == song.structure.size() && b + 1 == spec.bars && bar.chord == 0) bar.chord = 4;
      if (spec.kind == SectionKind::Intro) bar.gainDb = song.introGainDb;
      plan.bars.push_back(std::move(bar));
    }
  }
  return plan;
}

Timeline makeTimeline(const SongDefinition& song) {
  const int bars = song.bars() + kEndingBars;
  std::vector<double> bpmPerBeat;
  double current = song.tempo;
  int from = 0;  // the bar the current tempo holds from
  for (const TempoChange& change : song.tempoChanges) {
    // A change at or before the current bar adds no beats and just replaces the tempo; one past
    // the end is cut to the end. The list therefore comes to exactly bars * kBeatsPerBar entries.
    const int to = std::clamp(change.bar, from, bars);
    const int beats = (to - from) * kBeatsPerBar;
    // A ramp from 120 to 128 over two bars has 8 beats and pushes 121, 122 and so on to 128,
    // reaching the new tempo on the last beat before the change's bar. With no beats the body is
    // skipped, so nothing is divided by zero.
    for (int k = 0; k < beats; ++k) {
      // A ramp glides beat by beat from the tempo before it to the new one.
      bpmPerBeat.push_back(change.ramp ? current + (change.bpm - current) * (k + 1) / beats
                                       : current);
    }
    current = change.bpm;
    from = to;
  }
  // The last tempo holds through the ending bars; with no changes at all, this loop fills the
  // whole list.
  for (int k = from * kBeatsPerBar; k < bars * kBeatsPerBar; ++k) bpmPerBeat.push_back(current);
  return Timeline(std::move(bpmPerBeat), song.swing, song.style->swingUnit);
}

}  // namespace songgen
