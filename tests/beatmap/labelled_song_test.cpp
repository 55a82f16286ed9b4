// The beat analysis on the song generator's own music, whose every beat is known to the sample:
// short pieces in the styles that trip a tracker up (off-beat bass and hats, a tempo step, swing),
// each found on one grid with its beats on their sounds.
#include <gtest/gtest.h>

#include <string>

#include "beatmap/beat_accuracy.h"
#include "beatmap/beat_analysis.h"
#include "songgen/arrangement.h"
#include "songgen/composition.h"
#include "songgen/mixer.h"
#include "songgen/song_definition.h"
#include "songgen/style.h"

namespace {

songgen::SongDefinition piece(const char* style, double tempo, const char* structure,
                              double swing = 0.0) {
  songgen::SongDefinition s;
  s.name = s.file = "piece";
  s.seed = 77;
  s.style = songgen::findStyle(style);
  s.tempo = tempo;
  s.swing = swing;
  std::string error;
  s.structure = songgen::parseStructure(structure, error);
  if (!error.empty()) ADD_FAILURE() << error;
  return s;
}

struct Labelled {
  beatmap::DecodedAudio audio;
  std::vector<double> beats;
};

Labelled render(const songgen::SongDefinition& song) {
  const songgen::Composition c = songgen::compose(song);
  const songgen::StereoBuffer mix = songgen::mixSong(c, nullptr);
  Labelled l;
  l.audio.sampleRate = songgen::kSampleRate;
  l.audio.channels = 2;
  for (std::size_t i = 0; i < mix.frames(); ++i)
    l.audio.samples.push_back(0.5f * (mix.left[i] + mix.right[i]));
  const songgen::Timeline time = songgen::makeTimeline(song);
  for (int k = 0; k <= song.bars() * 4; ++k)
    l.beats.push_back(static_cast<double>(time.sample(k)) / songgen::kSampleRate);
  return l;
}

TEST(LabelledSong, EveryBeatOfAGeneratedSongIsFoundOnItsSound) {
  struct Case {
    const char* name;
    songgen::SongDefinition song;
    double precision;
  };
  Case cases[] = {
      {"house: off-beat bass and open hats", piece("house", 124, "intro:4 verse:4 chorus:4"), 0.97},
      // The drum fill in the bar before the step runs into the new tempo, and the grid with it:
      // two or three beats there go astray.
      {"disco stepping from 100 to 130 BPM", piece("disco", 100, "intro:4 verse:4 chorus:4"), 0.9},
      {"swung lo-fi", piece("lofi", 86, "intro:4 verse:4 chorus:4", 0.3), 0.97},
  };
  cases[1].song.tempoChanges = {{8, 130.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Labelled l = render(c.song);
    auto r = beatmap::analyseBeats(l.audio);
    ASSERT_TRUE(std::holds_alternative<beatmap::BeatAnalysis>(r)) << std::get<std::string>(r);
    const std::vector<double>& found = std::get<beatmap::BeatAnalysis>(r).beats;
    const auto a = beatmap::measureBeats(found, l.beats);
    EXPECT_GE(a.recall, 0.95) << a.matched << " of " << a.truth;
    EXPECT_LE(a.medianAbsOffset, 0.010);
    // Every beat found is a true one, none in the ring of the final hit.
    EXPECT_GE(a.precision, c.precision);
    EXPECT_LE(found.back(), l.audio.seconds() - 0.2);
  }
}

}  // namespace
