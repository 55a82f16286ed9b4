// What the speakers get around a run started from the song list, on the loopback device: a play
// tap quicker than the list's delayed preview leaves the run's song alone in the output (the
// music player outlives the list, and a preview started after the tap would play on under the
// whole run), and the button's clicks on top of a song as loud as a file can be stay below full
// scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "song_list/list_song_scene.h"
#include "window_game.h"

namespace faults {
namespace {

pulserun::ScriptedAction tapAt(double t, const std::string& handler, std::optional<int> row) {
  pulserun::ScriptedAction a;
  a.kind = pulserun::ScriptedAction::Kind::Click;
  a.t = t;
  a.handler = handler;
  a.row = row;
  return a;
}

int loudest(const std::vector<std::int16_t>& heard, std::int64_t from, std::int64_t to) {
  int peak = 0;
  for (auto i = static_cast<std::size_t>(std::max<std::int64_t>(from, 0));
       i < std::min(static_cast<std::size_t>(to), heard.size()); ++i)
    peak = std::max(peak, std::abs(static_cast<int>(heard[i])));
  return peak;
}

// Where the output stood when the game's first event of `name` came, in output frames.
std::int64_t heardAt(const WindowGame& game, const Events& events, const std::string& name) {
  for (const nlohmann::json& e : events)
    if (e.value("event", "") == name) return game.heardAtFrame(e["frame"].get<std::int64_t>());
  ADD_FAILURE() << "no " << name << " event";
  return 0;
}

constexpr std::int64_t kSecond = WindowGame::kRate;

TEST_F(WindowFaultTest, APlayTapQuickerThanTheListsPreviewLeavesTheRunsSongAloneInTheOutput) {
  // The list previews the last song played 0.3 s after it opens; the tap comes at 0.1 s.
  WindowGame game(*window, {.sound = SongSound::Bursts,
                            .keepSound = true,
                            .scene = scenes::kListSongScene,
                            .script = {tapAt(0.1, "btnPlayClick", 0)}});
  const Events events = game.finish();
  ASSERT_EQ(game.summary()["result"], "win");
  // The play button's own click sounds for 80 ms from the tap.
  const std::int64_t clickEnds = heardAt(game, events, "click") + kSecond / 5;
  const std::int64_t runStarts = heardAt(game, events, "start");
  ASSERT_GT(runStarts, clickEnds + kSecond) << "the run starts after the loading and its intro";
  EXPECT_LT(loudest(game.heard(), clickEnds, runStarts), 50)
      << "silence on the list, through the loading and the run's intro";
  std::vector<std::int64_t> bursts = burstStarts(game.heard());
  std::erase_if(bursts, [&](std::int64_t at) { return at < runStarts; });
  EXPECT_EQ(bursts.size(), shortSongBeats().size())
      << "one burst a beat: the run's song, and no second song beside it";
}

TEST_F(WindowFaultTest, ClicksOnASongAtFullScaleStayBelowFullScale) {
  // The list previews the song from 0.3 s and the heart is tapped four times over it; the bot
  // plays the song from the centre button a second after the list opened.
  std::deque<pulserun::ScriptedAction> taps;
  for (double t : {0.4, 0.55, 0.7, 0.85}) taps.push_back(tapAt(t, "btnLikeClick", 0));
  WindowGame game(*window, {.sound = SongSound::FullScale,
                            .keepSound = true,
                            .scene = scenes::kListSongScene,
                            .script = taps});
  const Events events = game.finish();
  ASSERT_EQ(game.summary()["result"], "win");
  const std::vector<std::int16_t>& heard = game.heard();
  const std::int64_t runStarts = heardAt(game, events, "start");
  const int songAlone = loudest(heard, runStarts + kSecond, runStarts + 3 * kSecond);
  EXPECT_NEAR(songAlone, 32767 * audio::OpenAlDevice::kMasterGain, 200)
      << "the song at its own level, under the master's headroom";
  EXPECT_GT(loudest(heard, 0, runStarts), songAlone * 1.2)
      << "the clicks were heard on top of the preview";
  EXPECT_LT(loudest(heard, 0, static_cast<std::int64_t>(heard.size())), 32767 * 0.944)
      << "below -0.5 dBFS throughout";
}

}  // namespace
}  // namespace faults
