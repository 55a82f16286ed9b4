// A song as it is shipped: the same seed gives the same bytes, nothing clips (before or after
// the codec), and every beat of the map is on a sound that starts there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "songgen/audio_file.h"
#include "songgen/composition.h"
#include "songgen/master.h"
#include "songgen/mixer.h"
#include "songgen/ogg_pages.h"
#include "songgen/song_render.h"
#include "songgen_fixtures.h"

using namespace songgen;
using songgen_test::median;
using songgen_test::onsetStrength;
using songgen_test::shortSong;

namespace {

const char* kShort = "intro:4 verse:4 chorus:4 breakdown:4 drop:4 outro:4";

TEST(RenderedSong, TheSameSeedGivesTheSameBytes) {
  const SongDefinition song = shortSong("house", 150, kShort, 21);
  const RenderedSong first = renderSong(song);
  const RenderedSong again = renderSong(song);
  ASSERT_FALSE(first.audio.empty());
  EXPECT_TRUE(first.audio == again.audio) << "the encoded files differ";
  EXPECT_EQ(first.beatTimes, again.beatTimes);

  // libsndfile picks an Ogg serial from the clock; every page carries the song's own instead.
  const std::vector<std::uint32_t> serials = oggSerials(first.audio);
  ASSERT_GT(serials.size(), 3u);
  for (std::uint32_t s : serials) EXPECT_EQ(s, streamSerial(song));

  const RenderedSong other = renderSong(shortSong("house", 150, kShort, 22));
  EXPECT_FALSE(first.audio == other.audio);
  EXPECT_NE(first.beatTimes, other.beatTimes) << "another seed, another composition";
}

TEST(RenderedSong, NothingClipsBeforeOrAfterTheCodec) {
  for (const char* style : {"chiptune", "trance"}) {
    SCOPED_TRACE(style);
    const Composition c = compose(shortSong(style, 150, kShort, 4));
    MasterReport report;
    StereoBuffer mix = mixSong(c, &report);
    EXPECT_LE(peakOf(mix), kCeiling);
    EXPECT_LT(report.deepestCutDb, 0.0) << "the limiter had peaks to catch";
    float decoded = 0.0f;
    const auto bytes = encodeWithoutClipping(mix, 1, decoded);
    EXPECT_LE(decoded, kDecodedPeakLimit);
    auto sound = decodeAudio(bytes);
    ASSERT_TRUE(std::holds_alternative<StereoBuffer>(sound));
    EXPECT_FLOAT_EQ(peakOf(std::get<StereoBuffer>(sound)), decoded);
  }
}

TEST(RenderedSong, AHotSignalIsTurnedDownUntilItDecodesClear) {
  // A full-scale square wave: the codec's band limit rings well past full scale on every edge.
  StereoBuffer square(kSampleRate * 2);
  for (std::size_t i = 0; i < square.frames(); ++i) {
    square.left[i] = square.right[i] = (i / 50) % 2 ? 0.999f : -0.999f;
  }
  float decoded = 0.0f;
  const auto bytes = encodeWithoutClipping(square, 9, decoded);
  EXPECT_LE(decoded, kDecodedPeakLimit);
  EXPECT_LT(peakOf(square), 0.999f) << "the source was turned down";
  auto sound = decodeAudio(bytes);
  ASSERT_TRUE(std::holds_alternative<StereoBuffer>(sound));
  EXPECT_LE(peakOf(std::get<StereoBuffer>(sound)), kDecodedPeakLimit);
}

TEST(RenderedSong, EveryBeatIsOnASoundThatStartsThere) {
  for (const char* style : {"gentle", "house", "dub"}) {
    SCOPED_TRACE(style);
    const SongDefinition song = shortSong(style, 120, kShort, 13, 0.0, "onsets");
    const RenderedSong r = renderSong(song);
    auto decoded = decodeAudio(r.audio);
    ASSERT_TRUE(std::holds_alternative<StereoBuffer>(decoded));
    const StereoBuffer& sound = std::get<StereoBuffer>(decoded);
    const Composition c = compose(song);
    ASSERT_EQ(sound.frames(), static_cast<std::size_t>(c.frames)) << "the codec kept every sample";

    std::vector<double> onBeat, late;
    int weak = 0;
    for (const BeatMark& m : c.beats) {
      if (m.role != BeatRole::Main) continue;
      onBeat.push_back(onsetStrength(sound, m.sample));
      if (onBeat.back() < 1.5) ++weak;
      late.push_back(onsetStrength(sound, m.sample + kSampleRate * 3 / 100));
    }
    EXPECT_GT(median(onBeat), 3.0);
    EXPECT_LE(weak, static_cast<int>(onBeat.size()) / 20) << "at most one beat in twenty faint";
    // Half a sixteenth late, the same measure finds nothing starting: the map is not just
    // "somewhere near" the sound.
    EXPECT_LT(median(late), 1.5);
  }
}

}  // namespace
