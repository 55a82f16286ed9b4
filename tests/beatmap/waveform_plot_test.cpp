// The author's picture of a beat map: the requested size, the waveform in the middle, a bright
// line at each kept beat, a dim one at each dropped beat, and the time under every tenth second.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>

#include "beatmap/synthetic_song.h"
#include "beatmap/waveform_plot.h"
#include "support/temp_folder.h"

namespace {

TEST(WaveformPlot, DrawsTheWaveAndALineAtEveryBeat) {
  test_support::TempFolder dir;
  const beat_test::SyntheticSong song = beat_test::drumLoop({.bpm = 120, .seconds = 10});
  beatmap::DecodedAudio audio;
  audio.samples = song.samples;
  audio.sampleRate = song.sampleRate;
  beatmap::PlotOptions options;
  options.width = 1000;
  options.height = 200;
  options.beats = {2.0, 5.0};
  options.kept = {true, false};
  ASSERT_EQ(beatmap::writeBeatPlot(audio, options, dir / "map.png"), "");

  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load((dir / "map.png").c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 200);
  const auto red = [&](int x, int y) { return pixels[(y * w + x) * 3]; };
  EXPECT_GT(red(200, 1), 200) << "the kept beat at 2 s, bright";
  EXPECT_GT(red(500, 1), 100) << "the dropped beat at 5 s, dim";
  EXPECT_LT(red(500, 1), 200);
  EXPECT_LT(red(350, 1), 40) << "no beat at 3.5 s: the background";
  stbi_image_free(pixels);
}

TEST(WaveformPlot, LabelsTheTimeAxisEveryTenSeconds) {
  test_support::TempFolder dir;
  beatmap::DecodedAudio audio;
  audio.samples.assign(25 * 8000, 0.0f);
  audio.sampleRate = 8000;
  beatmap::PlotOptions options;
  options.width = 1000;
  options.height = 200;
  ASSERT_EQ(beatmap::writeBeatPlot(audio, options, dir / "axis.png"), "");

  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load((dir / "axis.png").c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  // The brightest pixel of a stretch of the strip under the axis.
  const auto brightest = [&](int from, int to) {
    int most = 0;
    for (int y = h - 16; y < h; ++y)
      for (int x = from; x < to; ++x)
        most = std::max(most, static_cast<int>(pixels[(y * w + x) * 3]));
    return most;
  };
  EXPECT_GT(brightest(380, 420), 120) << "\"0:10\" under the tick at 10 s";
  EXPECT_GT(brightest(780, 820), 120) << "\"0:20\" under the tick at 20 s";
  EXPECT_LT(brightest(560, 640), 40) << "nothing between the labels";
  stbi_image_free(pixels);
}

TEST(WaveformPlot, RefusesAPathItCannotWrite) {
  beatmap::DecodedAudio audio;
  audio.samples.assign(44100, 0.1f);
  audio.sampleRate = 44100;
  EXPECT_NE(beatmap::writeBeatPlot(audio, {}, "/nonexistent-folder/map.png"), "");
}

}  // namespace
