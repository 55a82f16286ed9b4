// The beat analysis on drum loops whose beats are known: every beat found, on its sound, over
// the tempos a player's music has, through a tempo glide, a quiet intro, silence before the music
// and swing; octave errors folded into range unless a hint says otherwise; and the songs that
// cannot make a beat map refused with a message that says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "beatmap/beat_accuracy.h"
#include "beatmap/beat_analysis.h"
#include "beatmap/synthetic_song.h"

using beat_test::drumLoop;
using beat_test::LoopSpec;
using namespace beatmap;
using ::testing::HasSubstr;

namespace {

DecodedAudio audioOf(const std::vector<float>& samples, double rate = 44100.0) {
  DecodedAudio a;
  a.samples = samples;
  a.sampleRate = rate;
  a.channels = 1;
  return a;
}

BeatAnalysis analysed(const std::vector<float>& samples, AnalysisOptions options = {}) {
  auto r = analyseBeats(audioOf(samples), options);
  if (auto* why = std::get_if<std::string>(&r)) ADD_FAILURE() << *why;
  return std::get_if<BeatAnalysis>(&r) ? std::get<BeatAnalysis>(r) : BeatAnalysis{};
}

std::string refusal(const std::vector<float>& samples) {
  auto r = analyseBeats(audioOf(samples));
  return std::get_if<std::string>(&r) ? std::get<std::string>(r) : "(beats were found)";
}

struct LoopCase {
  const char* name;
  LoopSpec spec;
  double bpm;  // the median tempo expected
};

TEST(BeatAnalysis, FindsEveryBeatOfADrumLoopOnItsSound) {
  const LoopCase cases[] = {
      {"96 BPM", {.bpm = 96}, 96},
      {"120 BPM", {.bpm = 120}, 120},
      {"150 BPM", {.bpm = 150}, 150},
      {"174 BPM, tracked at half first", {.bpm = 174}, 174},
      {"a glide from 100 to 130 BPM", {.bpm = 100, .endBpm = 130, .seconds = 40}, 115},
      {"an eight-second intro 30 dB down", {.bpm = 120, .quietIntroSeconds = 8}, 120},
      {"hats swung by 0.3", {.bpm = 90, .swing = 0.3}, 90},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    const beat_test::SyntheticSong song = drumLoop(c.spec);
    const BeatAnalysis beats = analysed(song.samples);
    const BeatAccuracy a = measureBeats(beats.beats, song.beats);
    EXPECT_GE(a.fMeasure, 0.98) << a.matched << " of " << a.truth << " matched, " << a.found
                                << " found";
    // Well under one analysis step (11.6 ms) of the kick's first sample.
    EXPECT_LE(a.medianAbsOffset, 0.006);
    EXPECT_NEAR(beats.bpm, c.bpm, 1.5);
    EXPECT_GT(beats.confidence, 0.8);
  }
}

TEST(BeatAnalysis, TheGridStartsWithTheMusicNotAfterAWarmUp) {
  for (double silence : {0.0, 3.0}) {
    SCOPED_TRACE(silence);
    const beat_test::SyntheticSong song = drumLoop({.bpm = 120, .silenceBefore = silence});
    const BeatAnalysis beats = analysed(song.samples);
    ASSERT_FALSE(beats.beats.empty());
    EXPECT_NEAR(beats.beats.front(), song.beats.front(), 0.01) << "the first beat";
    EXPECT_NEAR(beats.beats.back(), song.beats.back(), 0.01) << "the last beat";
  }
}

TEST(BeatAnalysis, TheGridEndsOnTheFinalHitNotInItsRing) {
  // The chord and the cymbal ring on for four seconds, the chord's echoes on the beat: the onset
  // curves see them change as much as a soft bar, but no new sound starts there.
  for (double bpm : {96.0, 128.0}) {
    SCOPED_TRACE(bpm);
    const beat_test::SyntheticSong song = drumLoop({.bpm = bpm, .seconds = 24, .ringSeconds = 4});
    const BeatAnalysis beats = analysed(song.samples);
    ASSERT_FALSE(beats.beats.empty());
    EXPECT_NEAR(beats.beats.back(), song.beats.back(), 0.01) << "the last beat is the final hit";
    EXPECT_GE(measureBeats(beats.beats, song.beats).fMeasure, 0.98);
  }
}

TEST(BeatAnalysis, OctaveErrorsFoldIntoRangeUnlessAHintSaysOtherwise) {
  // 200 BPM is out of range: every other beat is kept.
  const beat_test::SyntheticSong fast = drumLoop({.bpm = 200});
  EXPECT_NEAR(analysed(fast.samples).bpm, 100, 1.0);
  // A hint wins: the player hears this 90 BPM loop in double time.
  const beat_test::SyntheticSong slow = drumLoop({.bpm = 90});
  const BeatAnalysis doubled = analysed(slow.samples, {.bpmHint = 180.0});
  EXPECT_NEAR(doubled.bpm, 180, 1.5);
  EXPECT_GE(measureBeats(doubled.beats, slow.beats).recall, 0.98) << "every true beat is kept";
}

TEST(BeatAnalysis, RefusesWhatCannotMakeABeatMap) {
  constexpr double kRate = 44100.0;
  std::vector<float> noise, tone;
  std::uint64_t seed = 1;
  for (int i = 0; i < 30 * 44100; ++i) {
    noise.push_back(0.3f * (static_cast<float>(beat_test::nextNoise(seed) % 20001) / 1e4f - 1.0f));
    tone.push_back(0.3f * static_cast<float>(std::sin(2 * 3.14159265 * 440.0 * i / kRate)));
  }
  EXPECT_THAT(refusal(drumLoop({.bpm = 120, .seconds = 10}).samples),
              HasSubstr("10.0 s long; a beat map needs at least 20.0 s"));
  EXPECT_THAT(refusal(std::vector<float>(30 * 44100, 0.0f)), HasSubstr("silent"));
  EXPECT_THAT(refusal(std::vector<float>(30 * 44100, 0.0005f)), HasSubstr("silent"));
  EXPECT_THAT(refusal(noise), HasSubstr("no steady pulse"));
  EXPECT_THAT(refusal(tone), HasSubstr("no steady pulse"));
}

}  // namespace
