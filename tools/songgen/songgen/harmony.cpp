// Pads, chords and the arpeggio, all on each bar's chord, voiced to move as little as possible.
// Where the chords carry the beat map (breakdowns) they strike on its beats instead of the
// style's pattern, so every mapped beat there is a chord the player hears land.
#include <algorithm>
#include <cmath>

#include "songgen/score.h"

namespace songgen {
namespace {

void strike(Score& score, const std::vector<int>& voicing, double beat, double beats,
            float velocity) {
  const auto n = static_cast<float>(voicing.size());
  for (std::size_t k = 0; k < voicing.size(); ++k) {
    const float pan = n > 1 ? -0.3f + 0.6f * static_cast<float>(k) / (n - 1) : 0.0f;
    score.add(Instrument::Chord, beat, beats, static_cast<float>(voicing[k]),
              velocity / std::sqrt(n), pan);
  }
}

// Hits of a chord pattern: (sixteenth, length in sixteenths).
std::vector<std::pair<int, int>> patternHits(const char* pattern) {
  std::vector<std::pair<int, int>> out;
  if (!pattern || !pattern[0]) return out;
  for (int s = 0; s < 16; ++s) {
    if (pattern[s] != 'x') continue;
    int held = 1;
    while (s + held < 16 && pattern[s + held] == '-') ++held;
    out.emplace_back(s, held);
  }
  return out;
}

}  // namespace

void writeHarmony(Score& score, Rng rng) {
  const Style& st = score.style;
  const MixLevels& mix = st.mix;
  const Scale& scale = score.song.scale;
  const int bars = static_cast<int>(score.plan.bars.size());
  std::vector<int> voicing;
  std::vector<std::vector<int>> voicings;
  for (const BarPlan& bar : score.plan.bars) {
    voicing = voiceChord(scale, bar.chord, st.chordSound.seventh, voicing);
    voicings.push_back(voicing);
  }
  const std::vector<int> home = voiceChord(scale, 0, false, voicing);
  const double tempo = score.time.bpmAt(0.0);
  const int arpStep = st.arpEighths || tempo >= 150.0 ? 2 : 1;

  for (int b = 0; b < bars; ++b) {
    const BarPlan& bar = score.plan.bars[static_cast<std::size_t>(b)];
    const auto e = static_cast<std::size_t>(bar.energy);
    const std::vector<int>& chord = voicings[static_cast<std::size_t>(b)];

    // A pad holds its chord across bars until the chord or the section changes.
    const bool padHere = st.pad[e];
    const bool startsPad =
        padHere && (b == 0 || !st.pad[static_cast<std::size_t>(score.plan.bars[b - 1].energy)] ||
                    score.plan.bars[b - 1].chord != bar.chord || bar.inSection == 0);
    if (startsPad) {
      int length = 1;
      while (b + length < bars) {
        const BarPlan& next = score.plan.bars[static_cast<std::size_t>(b + length)];
        if (next.chord != bar.chord || next.inSection == 0 ||
            !st.pad[static_cast<std::size_t>(next.energy)]) {
          break;
        }
        ++length;
      }
      for (std::size_t k = 0; k < chord.size(); ++k) {
        const float pan = -0.35f + 0.7f * static_cast<float>(k) / static_cast<float>(chord.size());
        score.add(Instrument::Pad, Score::at(b, 0), length * kBeatsPerBar,
                  static_cast<float>(chord[k]), mix.pad, pan);
      }
    }

    if (bar.carrier == MapCarrier::Chords) {
      for (std::size_t i = 0; i < bar.mapSteps.size(); ++i) {
        const int s = bar.mapSteps[i];
        const int next = i + 1 < bar.mapSteps.size() ? bar.mapSteps[i + 1] : 16;
        strike(score, chord, Score::at(b, s), (next - s) * 0.25,
               (s == 0 ? 1.0f : 0.85f) * mix.chords);
        // A plucked octave on top, so each mapped chord lands with a clear attack even over
        // the pad and a cymbal's ring.
        for (int pitch : {chord.front() + 12, chord.back() + 12}) {
          score.add(Instrument::Arp, Score::at(b, s), 0.5, static_cast<float>(pitch),
                    1.6f * mix.arp, pitch == chord.front() + 12 ? -0.2f : 0.2f);
        }
      }
    } else {
      for (const auto& [s, held] : patternHits(st.chords[e])) {
        const float accent = s % 4 == 0 ? 1.0f : 0.85f;
        strike(score, chord, Score::at(b, s), held * 0.25 * 0.9,
               accent * mix.chords * static_cast<float>(rng.uniform(0.92, 1.0)));
      }
    }

    const std::size_t arpEnergy = bar.lift ? std::min<std::size_t>(e + 1, 4) : e;
    if (st.arp[e] || (bar.lift && st.arp[arpEnergy])) {
      std::vector<int> tones = chord;
      for (int p : chord) tones.push_back(p + 12);
      std::sort(tones.begin(), tones.end());
      // Up, then down without repeating the ends.
      std::vector<int> cycle = tones;
      for (std::size_t k = tones.size() - 2; k > 0; --k) cycle.push_back(tones[k]);
      for (int s = 0, k = 0; s < 16; s += arpStep, ++k) {
        const float accent = s % 4 == 0 ? 1.0f : 0.75f;
        score.add(Instrument::Arp, Score::at(b, s), arpStep * 0.25 * 0.8,
                  static_cast<float>(cycle[static_cast<std::size_t>(k) % cycle.size()]),
                  accent * mix.arp, (k % 2 == 0) ? -0.35f : 0.35f);
      }
    }
  }

  // The final chord rings out over the tail.
  for (std::size_t k = 0; k < home.size(); ++k) {
    const float pan = -0.35f + 0.7f * static_cast<float>(k) / static_cast<float>(home.size());
    score.add(Instrument::Pad, Score::at(bars, 0), 6.0, static_cast<float>(home[k]), mix.pad, pan);
  }
  strike(score, home, Score::at(bars, 0), 6.0, mix.chords);
}

}  // namespace songgen
