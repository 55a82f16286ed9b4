#include "songgen/beat_map.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "catalogue/beat_time_string.h"
#include "songgen/audio_buffer.h"

namespace songgen {
namespace {

struct Rhythm {
  std::vector<int> steps;  // sixteenths, always starting on the downbeat
  bool syncopated;
};

const std::vector<Rhythm>& rhythms() {
  static const std::vector<Rhythm> kRhythms = {
      {{0}, false},
      {{0, 8}, false},
      {{0, 8, 12}, false},
      {{0, 4, 8}, false},
      {{0, 4, 8, 12}, false},
      {{0, 6, 12}, true},
      {{0, 6, 8, 12}, true},
      {{0, 4, 10, 12}, true},
      {{0, 4, 8, 10, 12}, false},
      {{0, 4, 8, 12, 14}, false},
      {{0, 4, 6, 8, 12}, true},
      {{0, 3, 6, 8, 12}, true},
      {{0, 4, 6, 10, 12}, true},
      {{0, 2, 4, 8, 10, 12}, false},
      {{0, 3, 6, 10, 12, 14}, true},
      {{0, 2, 4, 6, 8, 10, 12, 14}, false},
  };
  return kRhythms;
}

// The mean gap a section's beats aim at, in seconds.
double targetGap(SectionKind kind) {
  switch (kind) {
    case SectionKind::Intro:
    case SectionKind::Outro:
      return 1.0;
    case SectionKind::Verse:
      return 0.6;
    case SectionKind::Chorus:
      return 0.5;
    case SectionKind::Breakdown:
      return 1.3;
    case SectionKind::Drop:
      return 0.42;
  }
  return 0.6;
}

double barBeat(int bar, int step) {
  return bar * kBeatsPerBar + step / 4.0;
}

// Whether every gap of `steps` in bar `bar`, and the one to the next downbeat, is wide enough.
bool fits(const std::vector<int>& steps, int bar, const Timeline& time, std::int64_t minGap) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::int64_t at = time.sample(barBeat(bar, steps[i]));
    const std::int64_t next = i + 1 < steps.size() ? time.sample(barBeat(bar, steps[i + 1]))
                                                   : time.sample(barBeat(bar + 1, 0));
    if (next - at < minGap) return false;
  }
  return true;
}

struct Scored {
  double score;  // distance of the mean gap from the target, on a log scale: 0 is exact
  const Rhythm* rhythm;
};

// Rhythms that fit the bar, best first.
std::vector<Scored> ranked(int bar, const Timeline& time, const Style& style, double target,
                           std::int64_t minGap) {
  const double barSeconds = time.seconds(barBeat(bar + 1, 0)) - time.seconds(barBeat(bar, 0));
  std::vector<Scored> scored;
  for (const Rhythm& r : rhythms()) {
    if (r.syncopated && !style.syncopation) continue;
    if (!fits(r.steps, bar, time, minGap)) continue;
    const double mean = barSeconds / static_cast<double>(r.steps.size());
    scored.push_back({std::fabs(std::log(mean / target)), &r});
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) { return a.score < b.score; });
  return scored;
}

// The rhythm for a variation bar: the `nth` good alternative to the best, preferring off-beat
// accents where the style has them, so a phrase's turn is felt.
const Rhythm* variation(const std::vector<Scored>& choices, std::size_t nth, bool syncopate) {
  constexpr double kClose = 0.3, kSyncopatedClose = 0.5;
  const double best = choices.front().score;
  if (syncopate) {
    std::size_t found = 0;
    for (const Scored& c : choices) {
      if (c.rhythm->syncopated && c.score <= best + kSyncopatedClose && ++found == nth) {
        return c.rhythm;
      }
    }
  }
  std::vector<const Rhythm*> close;
  for (const Scored& c : choices) {
    if (c.score <= best + kClose) close.push_back(c.rhythm);
  }
  return close[std::min(nth, close.size() - 1)];
}

bool hasFill(SectionKind kind) {
  return kind != SectionKind::Outro && kind != SectionKind::Breakdown;
}

}  // namespace

void planBeatMap(Arrangement& plan, const Timeline& time, const Style& style, float distanceBeat,
                 Rng rng) {
  // A margin over distanceBeat so float rounding in the game's filter can never drop a main beat.
  const auto minGap = static_cast<std::int64_t>(std::ceil((distanceBeat + 0.01) * kSampleRate));
  const int bars = static_cast<int>(plan.bars.size());
  // Sections of one kind share their variations, so a chorus comes back as itself.
  constexpr std::size_t kKinds = static_cast<std::size_t>(SectionKind::Outro) + 1;
  std::size_t variationB[kKinds], variationC[kKinds];
  for (std::size_t k = 0; k < kKinds; ++k) {
    variationB[k] = static_cast<std::size_t>(rng.range(1, 2));
    variationC[k] = static_cast<std::size_t>(rng.range(1, 3));
  }
  for (int b = 0; b < bars; ++b) {
    BarPlan& bar = plan.bars[static_cast<std::size_t>(b)];
    const auto kind = static_cast<std::size_t>(bar.kind);
    const double target = targetGap(bar.kind) * style.density;
    const auto choices = ranked(b, time, style, target, minGap);
    // Phrases of four bars: the same rhythm with a variation on the second and fourth bar in
    // choruses and drops, on the fourth in verses.
    const int slot = bar.inSection % 4;
    std::size_t pick = 0;
    if (bar.kind == SectionKind::Chorus || bar.kind == SectionKind::Drop) {
      if (slot == 1) pick = variationB[kind];
      if (slot == 3) pick = variationC[kind];
    } else if (bar.kind == SectionKind::Verse && slot == 3) {
      pick = variationB[kind];
    }
    if (choices.empty()) {
      bar.mapSteps = {0};
    } else if (pick == 0) {
      bar.mapSteps = choices.front().rhythm->steps;
    } else {
      bar.mapSteps = variation(choices, pick, style.syncopation)->steps;
    }

    const bool last = bar.inSection + 1 == bar.sectionBars;
    const bool songEnds = b + 1 == bars;
    if (last && !songEnds && hasFill(bar.kind)) {
      bar.fillSteps = {12, 13, 14, 15};
      std::erase_if(bar.mapSteps, [](int s) { return s >= 12; });
    }
    // A breakdown builds into what follows: eighths, then sixteenths on the snare.
    if (bar.kind == SectionKind::Breakdown && !songEnds && bar.sectionBars - bar.inSection <= 2) {
      bar.mapSteps = {0};
      if (last) {
        bar.fillSteps = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
      } else {
        bar.fillSteps = {4, 6, 8, 10, 12, 14};
      }
    }
  }
}

float beatSeconds(std::int64_t sample) {
  return static_cast<float>(static_cast<double>(sample) / kSampleRate);
}

std::vector<BeatMark> collectBeats(const Arrangement& plan, const Timeline& time,
                                   float distanceBeat) {
  std::vector<BeatMark> marks;
  const auto firstSample = static_cast<std::int64_t>(kFirstBeatSeconds * kSampleRate);
  auto add = [&](int bar, int step, BeatRole role) {
    const std::int64_t at = time.sample(barBeat(bar, step));
    if (at >= firstSample) marks.push_back({at, role});
  };
  for (std::size_t b = 0; b < plan.bars.size(); ++b) {
    const BarPlan& bar = plan.bars[b];
    std::vector<std::pair<int, BeatRole>> steps;
    for (int s : bar.mapSteps) steps.emplace_back(s, BeatRole::Main);
    for (int s : bar.fillSteps) steps.emplace_back(s, BeatRole::Fill);
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                steps.end());
    for (const auto& [s, role] : steps) add(static_cast<int>(b), s, role);
  }
  add(static_cast<int>(plan.bars.size()), 0, BeatRole::Main);  // the final hit

  // Leave out fills until the game's filter keeps every main beat.
  for (;;) {
    std::vector<float> times;
    for (const BeatMark& m : marks) times.push_back(beatSeconds(m.sample));
    const std::vector<float> kept = filterBeatTimes(times, distanceBeat);
    std::size_t k = 0;
    std::size_t lastKept = marks.size();
    std::size_t lostMain = marks.size();
    for (std::size_t i = 0; i < marks.size(); ++i) {
      if (k < kept.size() && kept[k] == times[i]) {
        ++k;
        lastKept = i;
      } else if (marks[i].role == BeatRole::Main) {
        lostMain = i;
        break;
      }
    }
    if (lostMain == marks.size()) break;
    if (lastKept == marks.size() || marks[lastKept].role != BeatRole::Fill) {
      throw std::logic_error("main beats of the map at samples " +
                             std::to_string(marks[lostMain].sample) +
                             " and before are closer than distanceBeat");
    }
    marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(lastKept));
  }
  return marks;
}

std::string beatTimeString(const std::vector<BeatMark>& beats) {
  std::string out;
  for (const BeatMark& m : beats) {
    const float t = beatSeconds(m.sample);
    if (std::llround(static_cast<double>(t) * kSampleRate) != m.sample) {
      throw std::range_error("beat at sample " + std::to_string(m.sample) +
                             " does not survive as a 32-bit float time");
    }
    if (!out.empty()) out += '#';
    out += formatBeatTime(t);
  }
  return out;
}

}  // namespace songgen
