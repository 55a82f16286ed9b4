// A window's player in a game session: the confirm key presses the screen's main control (and the
// retry and reset keys theirs), the wheel scrolls the song list, a full-screen ad takes the back
// key and its close button and lets no touch or wheel through, a touch takes over from the bot,
// scripted touches are scaled to the screen, and a notice (the mute key's) shows over every scene
// for a second and a half.
#include "app/game_session.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>

#include "app/game_setup.h"
#include "app/sound_switch.h"
#include "audio/openal_device.h"
#include "calibration/calibration_scene.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_text.h"
#include "run/controller/control_main.h"
#include "run/run_scene.h"
#include "song_list/list_song_scene.h"
#include "widgets/screen_notice.h"

namespace {

using engine::PlayerStep;
using pulserun::GameOptions;
using pulserun::GameSession;

// Drives a GameSession in fixed steps and judges it by the JSON event text it writes and by the
// world's input state. The fixture's press and touch each queue one PlayerStep, and the player
// callback handed to the session takes one off the front per call; with the queue empty the player
// does nothing. So a test starts a session, queues input, then steps the world, since queued input
// has no effect until a step asks for it. runUntil waits for a condition or, given a predicate
// that is false throughout, simply lets time pass.
constexpr double kStep = 1.0 / 60.0;

// `count` copies of one short song of twelve beats on the virtual clock.
std::shared_ptr<DataSong> shortSong(int count = 1) {
  Song song;
  song.s_Name = "Short";
  song.distanceBeat = 0.3f;
  for (int i = 0; i < 12; ++i) song.s_TimeBeat += (i ? "#" : "") + std::to_string(2 + i);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->length = 20.0;
  song.audio = clip;
  auto data = std::make_shared<DataSong>();
  data->songs.assign(static_cast<std::size_t>(count), song);
  return data;
}

class GameSessionTest : public ::testing::Test {
 protected:
  // Starts a session whose player does what `steps` holds, one entry a step, then nothing.
  void start(int scene, pulserun::Autoplay bot = pulserun::Autoplay::None,
             std::deque<pulserun::ScriptedAction> script = {}) {
    options.scene = scene;
    options.song = 0;
    options.autoplay = bot;
    options.bot = bot != pulserun::Autoplay::None;
    session.reset();  // one World at a time
    session = std::make_unique<GameSession>(
        options, &events, pulserun::AdTiming{.steadyClock = false, .closeAtEnd = false});
    session->world().screen() = screen;
    session->setAdCloseButton([] { return std::array<float, 4>{500, 900, 40, 60}; });
    DeploymentLoad deployment = loadDeploymentSettings(pulserun::defaultDeploymentPath());
    ASSERT_TRUE(deployment.ok) << deployment.error;
    session->start(shortSong(songCount), nullptr, std::move(script), deployment.settings);
  }
  engine::World& world() { return session->world(); }
  // One frame of a step, the player doing what `player` holds next (or nothing).
  void advance() {
    session->advance(engine::planSteps(kStep), [this](double) {
      PlayerStep s;
      if (!player.empty()) {
        s = player.front();
        player.pop_front();
      }
      return s;
    });
  }
  // Steps until `done` or `seconds` of game time have passed; whether `done` came.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    const double end = world().time().unscaledTime() + seconds;
    while (world().time().unscaledTime() < end) {
      if (done()) return true;
      advance();
    }
    return done();
  }
  bool saw(const std::string& text) const { return events.str().find(text) != std::string::npos; }
  void press(int confirm, int back = 0, int retry = 0, int reset = 0) {
    PlayerStep s;
    s.confirmPresses = confirm;
    s.backPresses = back;
    s.retryPresses = retry;
    s.resetPresses = reset;
    player.push_back(s);
  }
  void touch(engine::TouchPhase phase, engine::vec2 at) {
    PlayerStep s;
    engine::Touch t;
    t.phase = phase;
    t.position = at;
    s.touches.push_back(t);
    player.push_back(s);
  }

  engine::Screen screen{540, 960};
  int songCount = 1;
  GameOptions options;
  std::ostringstream events;
  std::deque<PlayerStep> player;
  // Declared last so that it is destroyed first, while the event stream it points to and the queue
  // its callback reads still exist.
  std::unique_ptr<GameSession> session;
};

TEST_F(GameSessionTest, TheConfirmKeyTapsToPlayAndPlaysFromTheSongList) {
  start(scenes::kRunScene);
  // Waits out the full four seconds to show that the run does not begin by itself; otherwise the
  // press below would prove nothing.
  ASSERT_FALSE(runUntil([&] { return saw("\"event\":\"start\""); }, 4.0))
      << "nobody tapped to play yet";
  press(1);
  EXPECT_TRUE(runUntil([&] { return saw("\"event\":\"start\""); }, 0.5));
  EXPECT_TRUE(saw("\"handler\":\"CLickToPlay\",\"player\":true"));

  // Forgets the first session's events, so that what is found below was written by the second.
  events.str("");
  start(scenes::kListSongScene);
  runUntil([] { return false; }, 1.0);
  press(1);
  EXPECT_TRUE(runUntil([&] { return saw("\"event\":\"scene\",\"index\":2"); }, 3.0))
      << "the centre play button starts the stored song";
}

TEST_F(GameSessionTest, TheRetryAndResetKeysPressTheCalibrationsRedoAndReset) {
  start(scenes::kCalibrationScene);
  runUntil([] { return false; }, 0.5);
  press(0, 0, 1);
  EXPECT_TRUE(runUntil([&] { return saw("\"handler\":\"btnRedoClick\",\"player\":true"); }, 0.2));
  press(0, 0, 0, 1);
  EXPECT_TRUE(runUntil([&] { return saw("\"handler\":\"btnResetClick\",\"player\":true"); }, 0.2));
  EXPECT_FALSE(saw("btnTapClick")) << "neither key taps the pad";
}

TEST_F(GameSessionTest, OnTheSongListRetryOpensAddAndResetTheSettings) {
  start(scenes::kListSongScene);
  runUntil([] { return false; }, 0.5);
  press(0, 0, 0, 1);
  EXPECT_TRUE(
      runUntil([&] { return saw("\"handler\":\"btnSettingsClick\",\"player\":true"); }, 0.2));
  press(0, 1);  // back closes the settings, and the game stays
  advance();
  EXPECT_FALSE(session->quitRequested());
  press(0, 0, 1);
  EXPECT_TRUE(runUntil([&] { return saw("\"handler\":\"btnAddClick\",\"player\":true"); }, 0.2));
}

// A window's progress store is the player's and lives on after the session that wrote to it.
TEST(GameSessionStore, AStoreThatOutlivesItsSessionIsWrittenSafelyAfterwards) {
  engine::MemorySettingsStore store;
  std::ostringstream events;
  {
    GameOptions options;
    GameSession session(options, &events, {});
    DeploymentLoad deployment = loadDeploymentSettings(pulserun::defaultDeploymentPath());
    ASSERT_TRUE(deployment.ok) << deployment.error;
    session.start(shortSong(), &store, {}, deployment.settings);
    session.advance(engine::planSteps(kStep));
  }
  const std::string before = events.str();
  store.set("HigScore0", 5);  // reached the session's observer before it was cleared
  EXPECT_EQ(events.str(), before);
}

TEST_F(GameSessionTest, AnAdTakesTheBackKeyAndItsCloseButtonAndNoTouch) {
  start(scenes::kRunScene, pulserun::Autoplay::Die);
  ASSERT_TRUE(runUntil([&] { return saw("\"event\":\"offer\""); }, 20.0));
  runUntil([] { return false; }, 0.5);  // the offer's button comes up
  press(1);                             // the continue button: a rewarded video
  ASSERT_TRUE(runUntil([&] { return session->ads().shownAd().has_value(); }, 5.0));

  touch(engine::TouchPhase::Began, {100, 100});  // not on the close button
  player.back().wheel = {{100, 100}, {0, -1}};
  advance();
  EXPECT_EQ(world().input().touchCount(), 0) << "the ad covers the game";
  EXPECT_FALSE(world().input().wheel().turned());
  EXPECT_TRUE(session->ads().shownAd());
  touch(engine::TouchPhase::Began, {520, 930});
  advance();
  EXPECT_FALSE(session->ads().shownAd()) << "its close button closes it";
  EXPECT_FALSE(saw("\"event\":\"continue\"")) << "closed early, it pays nothing";
}

TEST_F(GameSessionTest, BackClosesAShownAdAndOtherwiseIsTheBackKey) {
  start(scenes::kRunScene, pulserun::Autoplay::Die);
  ASSERT_TRUE(runUntil([&] { return saw("\"event\":\"offer\""); }, 20.0));
  runUntil([] { return false; }, 0.5);
  press(1);
  ASSERT_TRUE(runUntil([&] { return session->ads().shownAd().has_value(); }, 5.0));
  press(0, 1);
  advance();
  EXPECT_FALSE(session->ads().shownAd());
  EXPECT_FALSE(world().input().keyHeld(engine::Key::Back)) << "the ad took the key";

  press(0, 1);
  advance();
  EXPECT_TRUE(world().input().keyHeld(engine::Key::Back));
  advance();
  EXPECT_FALSE(world().input().keyHeld(engine::Key::Back)) << "held for one step";
}

TEST_F(GameSessionTest, MenuKeysComeHeldOneStepAPressAndNoneIsLost) {
  start(scenes::kListSongScene);
  PlayerStep quick;  // two downs and a left in one step
  quick.downPresses = 2;
  quick.leftPresses = 1;
  player.push_back(quick);
  std::vector<std::pair<bool, bool>> held;  // down, left
  for (int i = 0; i < 4; ++i) {
    advance();
    held.push_back(
        {world().input().keyHeld(engine::Key::Down), world().input().keyHeld(engine::Key::Left)});
  }
  const std::vector<std::pair<bool, bool>> expected = {
      {true, true}, {true, false}, {false, false}, {false, false}};
  EXPECT_EQ(held, expected);
}

TEST_F(GameSessionTest, ThePlayersWheelScrollsTheSongListUnderIt) {
  songCount = 12;
  start(scenes::kListSongScene);
  runUntil([] { return false; }, 0.5);
  engine::SceneObject* content = world().findByName("Content");
  ASSERT_NE(content, nullptr);
  auto listTop = [&] { return content->getComponent<engine::UiRect>()->anchoredPosition().y; };
  const float before = listTop();
  PlayerStep s;
  s.wheel = {{270, 300}, {0, -3}};  // three notches towards the player, over the rows
  player.push_back(s);
  runUntil([] { return false; }, 0.2);
  const auto* scroll = world().findByName("ScrollView")->getComponent<engine::ScrollView>();
  EXPECT_NEAR(listTop() - before, 3 * scroll->wheelStep, 1e-3f) << "the rows below come up";
}

TEST_F(GameSessionTest, ANoticeShowsOverEverySceneAndFadesAfterASecondAndAHalf) {
  start(scenes::kListSongScene);
  runUntil([] { return false; }, 0.2);
  const ScreenNotice& notice = session->notice();
  EXPECT_FALSE(notice.showing());
  session->showNotice(pulserun::kSoundOffNotice);
  EXPECT_TRUE(notice.showing());
  EXPECT_EQ(notice.text->text, "Sound off");
  world().time().setTimeScale(0.0f);  // a paused game: the notice counts real time
  world().loadSceneNow(scenes::kCalibrationScene);
  runUntil([] { return false; }, 0.9);
  EXPECT_EQ(notice.strength(), 1.0f) << "held a second";
  runUntil([] { return false; }, 0.35);
  EXPECT_GT(notice.strength(), 0.0f);
  EXPECT_LT(notice.strength(), 1.0f) << "then fading";
  runUntil([] { return false; }, 0.3);
  EXPECT_FALSE(notice.showing());
}

TEST_F(GameSessionTest, TheMuteKeySwitchesTheSoundAndSaysWhichOnScreen) {
  start(scenes::kListSongScene);
  std::string error;
  auto sound = audio::OpenAlDevice::openLoopback(
      44100, [](const std::string&) {}, error);
  if (!sound) GTEST_SKIP() << error;
  const ScreenNotice& notice = session->notice();
  pulserun::switchSound(sound.get(), *session);
  EXPECT_TRUE(sound->muted());
  EXPECT_EQ(notice.text->text, "Sound off");
  pulserun::switchSound(sound.get(), *session);
  EXPECT_FALSE(sound->muted());
  EXPECT_EQ(notice.text->text, "Sound on");
  pulserun::switchSound(nullptr, *session);
  EXPECT_EQ(notice.text->text, "No sound device");
  EXPECT_TRUE(notice.showing());
}

TEST_F(GameSessionTest, APlayersTouchTakesOverFromTheBot) {
  start(scenes::kRunScene, pulserun::Autoplay::Perfect);
  ASSERT_TRUE(runUntil([&] { return world().input().touchCount() > 0; }, 6.0)) << "the bot steers";
  touch(engine::TouchPhase::Began, {270, 200});
  advance();
  ASSERT_EQ(world().input().touchCount(), 1);
  EXPECT_EQ(world().input().getTouch(0).position, engine::vec2(270, 200));
  for (int i = 0; i < 30; ++i) {
    advance();
    EXPECT_EQ(world().input().touchCount(), 0) << "the bot steers no more";
  }
}

TEST_F(GameSessionTest, ScriptedTouchesAreScaledFromTheCanvasToTheScreen) {
  pulserun::ScriptedAction a;
  a.kind = pulserun::ScriptedAction::Kind::Touch;
  a.t = 0.5;
  a.phase = engine::TouchPhase::Began;
  a.position = {540, 960};
  start(scenes::kRunScene, pulserun::Autoplay::None, {a});
  ASSERT_TRUE(runUntil([&] { return world().input().touchCount() > 0; }, 1.0));
  EXPECT_EQ(world().input().getTouch(0).position, engine::vec2(270, 480));
}

}  // namespace
