// The beat map as the composer writes it: inside the song, exact to the sample through the
// catalogue's text form, main beats spaced for play and all kept by the game's own gap filter,
// denser in drops and choruses than in breakdowns and intros.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "catalogue/beat_time_string.h"
#include "songgen/arrangement.h"
#include "songgen/beat_map.h"
#include "songgen/composition.h"
#include "songgen_fixtures.h"

using namespace songgen;

namespace {

// Composes one fixed song structure in several styles and tempos and examines the beat marks that
// come out. Marks are compared as sample positions, as seconds after a trip through the catalogue
// text, and by role, since main beats must survive the gap filter while other marks may be
// dropped. The density and off-beat tests build a Timeline from the same song to turn bars and
// beats into sample positions.
struct Case {
  const char* style;
  double tempo;
  double swing;
};
// Only the lofi row has swing, so it alone covers main beats moved by a swung rhythm.
const Case kCases[] = {{"gentle", 96, 0.0},     {"lofi", 88, 0.22}, {"house", 124, 0.0},
                       {"breakbeat", 150, 0.0}, {"dnb", 176, 0.0},  {"dub", 80, 0.0}};
// Counted from bar 0, the sections start at bars 0, 8, 16, 24, 32 and 40. The density test has bar
// numbers written out from this list, so a change here must be carried over there.
const char* kStructure = "intro:8 verse:8 chorus:8 breakdown:8 drop:8 outro:4";

TEST(BeatMap, LiesInsideTheSongAndReadsBackToItsSamples) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.style);
    const SongDefinition song = songgen_test::shortSong(c.style, c.tempo, kStructure, 3, c.swing);
    const Composition comp = compose(song);
    ASSERT_GE(comp.beats.size(), 36u);
    EXPECT_GE(comp.beats.front().sample, kFirstBeatSeconds * kSampleRate);
    // The final hit is the last beat, with the song's ring still to come.
    EXPECT_EQ(comp.beats.back().sample + static_cast<std::int64_t>(kTailSeconds * kSampleRate),
              comp.frames);
    for (std::size_t i = 1; i < comp.beats.size(); ++i) {
      // Strictly increasing: two marks on the same sample would fail too.
      ASSERT_LT(comp.beats[i - 1].sample, comp.beats[i].sample);
    }
    const std::string text = beatTimeString(comp.beats);
    const std::vector<float> times = parseBeatTimes(text);
    ASSERT_EQ(times.size(), comp.beats.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
      // A float second is not exact, but it must be within half a sample. Near 130 s neighbouring
      // floats are about 15 microseconds apart, 0.67 of a sample at 44100 Hz, so the nearest one
      // is off by at most about a third and rounding recovers the sample.
      ASSERT_EQ(std::llround(static_cast<double>(times[i]) * kSampleRate), comp.beats[i].sample)
          << "beat " << i << " reads back as " << times[i];
    }
  }
}

TEST(BeatMap, TheGameKeepsEveryMainBeatAndThinsOnlyFills) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.style);
    const SongDefinition song = songgen_test::shortSong(c.style, c.tempo, kStructure, 5, c.swing);
    const Composition comp = compose(song);
    std::vector<float> all, main;
    for (const BeatMark& m : comp.beats) {
      // Both lists use the same conversion, which is why the filtered times can later be compared
      // with == although they are floats.
      all.push_back(beatSeconds(m.sample));
      if (m.role == BeatRole::Main) main.push_back(beatSeconds(m.sample));
    }
    for (std::size_t i = 1; i < main.size(); ++i) {
      EXPECT_GE(main[i] - main[i - 1], song.distanceBeat) << "main beats " << i - 1 << ", " << i;
    }
    const std::vector<float> kept = filterBeatTimes(all, song.distanceBeat);
    std::size_t k = 0;
    // Both lists ascend, so one index walks `kept` forward only. Kept times that are earlier than
    // the current main beat are fills and are skipped.
    for (float t : main) {
      while (k < kept.size() && kept[k] < t) ++k;
      ASSERT_TRUE(k < kept.size() && kept[k] == t) << "main beat at " << t << " s was filtered";
    }
  }
}

TEST(BeatMap, SectionsDifferInDensity) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.style);
    const SongDefinition song = songgen_test::shortSong(c.style, c.tempo, kStructure, 9, c.swing);
    const Composition comp = compose(song);
    const Timeline time = makeTimeline(song);
    // Mean gap between main beats in bars [from, to) of the structure.
    auto meanGap = [&](int from, int to) {
      const std::int64_t a = time.sample(from * kBeatsPerBar), b = time.sample(to * kBeatsPerBar);
      std::vector<std::int64_t> in;
      for (const BeatMark& m : comp.beats) {
        if (m.role == BeatRole::Main && m.sample >= a && m.sample < b) in.push_back(m.sample);
      }
      // A run of n beats has n - 1 gaps, so the mean is the span over n - 1; the window must hold
      // at least two main beats.
      return static_cast<double>(in.back() - in.front()) / static_cast<double>(in.size() - 1) /
             kSampleRate;
    };
    // Each window lies within one section of kStructure: bars 16 to 22, for example, are all
    // chorus.
    const double intro = meanGap(2, 8), chorus = meanGap(16, 23), breakdown = meanGap(24, 30);
    const double drop = meanGap(32, 39);
    EXPECT_GT(breakdown, chorus);
    EXPECT_GT(breakdown, drop);
    // Intro and chorus, and chorus and drop, may be equally dense; only the breakdown must be
    // strictly sparser.
    EXPECT_GE(intro, chorus);
    EXPECT_GE(chorus, drop);
    EXPECT_GE(drop, 0.3) << "never denser than a runner can follow";
  }
}

TEST(BeatMap, OffBeatAccentsOnlyWhereTheStyleAllowsThem) {
  auto offBeats = [](const char* style) {
    const SongDefinition song = songgen_test::shortSong(style, 100, kStructure, 11);
    const Composition comp = compose(song);
    const Timeline time = makeTimeline(song);
    int count = 0;
    for (const BeatMark& m : comp.beats) {
      if (m.role != BeatRole::Main) continue;
      // The nearest quarter-note beat.
      const double beat = std::round(static_cast<double>(m.sample) / kSampleRate / 0.6);
      // Two samples of slack absorb rounding; a real off-beat eighth is 0.3 s away, or 13230
      // samples.
      if (std::llabs(time.sample(beat) - m.sample) > 2) ++count;
    }
    return count;
  };
  EXPECT_GT(offBeats("house"), 0);
  EXPECT_EQ(offBeats("gentle"), 0) << "the tutorial song stays on the beat";
}

}  // namespace
