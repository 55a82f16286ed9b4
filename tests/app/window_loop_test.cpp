// A window's frame, as `pulserun play` plays it: each frame advances the World by the real time
// since the last one, planned into steps that each take the player's input (written to the replay
// when recording); in the background nothing is fed and the sound is held, and coming back carries
// on where it stopped, without a jump.
#include "app/window_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/game_setup.h"
#include "app/replay_file.h"
#include "platform/hidden_window_fixture.h"
#include "platform/pausable_audio_device.h"
#include "run/controller/control_main.h"
#include "run/current_run.h"
#include "run/flow/pause_menu.h"
#include "run/run_scene.h"

namespace {

using pulserun::WindowLoop;

// Beats fall on each whole second from 2 to 13, and the clip's 20 s outlast the last of them. The
// clip gets a length and no samples, which is enough for the virtual audio device.
std::shared_ptr<DataSong> shortSong() {
  Song song;
  song.s_Name = "Short";
  song.distanceBeat = 0.3f;
  for (int i = 0; i < 12; ++i) song.s_TimeBeat += (i ? "#" : "") + std::to_string(2 + i);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->length = 20.0;
  song.audio = clip;
  auto data = std::make_shared<DataSong>();
  data->songs.push_back(song);
  return data;
}

// Plays a real session in a hidden window against a clock the test moves by hand, so frame lengths
// are exact and no test waits.
class WindowLoopTest : public HiddenWindowTest {
 protected:
  void SetUp() override {
    HiddenWindowTest::SetUp();
    options.scene = scenes::kRunScene;
    options.song = 0;
    session = std::make_unique<pulserun::GameSession>(
        options, &stream, pulserun::AdTiming{.steadyClock = false, .closeAtEnd = false});
    auto pausable = std::make_unique<platform::PausableAudioDevice>(
        std::make_unique<engine::VirtualAudioDevice>());
    // Taken before the move below gives the device to the World. The object itself stays where it
    // is, so this pointer is good for as long as the World keeps the device.
    sound = pausable.get();
    session->world().setAudioDevice(std::move(pausable));
    events = std::make_unique<platform::WindowEvents>(*window);
    DeploymentLoad deployment = loadDeploymentSettings(pulserun::defaultDeploymentPath());
    ASSERT_TRUE(deployment.ok) << deployment.error;
    session->start(shortSong(), nullptr, {}, deployment.settings);
  }
  // The loop refers to the session and the events, so it goes first; the events refer to the
  // window, so they go before the base class tears down.
  void TearDown() override {
    loop.reset();
    session.reset();
    events.reset();
    HiddenWindowTest::TearDown();
  }
  // Time counts from the moment the loop is made, so a test calls this first and moves `now`
  // afterwards. Both the clock and the pacer read `now`, and the pacer's wait does nothing.
  // Without a recorder nothing is recorded.
  WindowLoop& makeLoop(pulserun::ReplayWriter* recorder = nullptr) {
    loop =
        std::make_unique<WindowLoop>(WindowLoop::Parts{.window = *window,
                                                       .events = *events,
                                                       .session = *session,
                                                       .sound = {.pausable = sound},
                                                       .recorder = recorder},
                                     platform::FrameClock([this] { return now; }),
                                     platform::FramePacer([this] { return now; }, [](double) {}));
    return *loop;
  }
  engine::World& world() { return session->world(); }

  // The fake clock, in seconds. Only differences count: the first test expects 0.02 s of play, not
  // 100.02.
  double now = 100.0;
  pulserun::GameOptions options;
  std::ostringstream stream;
  std::unique_ptr<pulserun::GameSession> session;
  platform::PausableAudioDevice* sound = nullptr;
  std::unique_ptr<platform::WindowEvents> events;
  std::unique_ptr<WindowLoop> loop;
};

TEST_F(WindowLoopTest, EachFrameFeedsTheRealTimeSinceTheLastInStepsThatEachTakeThePlayersInput) {
  WindowLoop& frames = makeLoop();
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  push(press);
  // 0.02 s is longer than one step of 1/60 s (about 0.0167 s) and shorter than two, so the frame
  // takes two steps. The press begins the touch in the first; with no new event in the second it
  // is Stationary.
  now += 0.02;
  ASSERT_TRUE(frames.playFrame());
  EXPECT_NEAR(world().time().unscaledTime(), 0.02, 1e-9);
  EXPECT_EQ(world().time().frameCount(), 2) << "split into steps of at most 1/60 s";
  EXPECT_EQ(world().time().advanceCount(), 1) << "one frame drawn";
  EXPECT_EQ(world().screen().width, window->drawableSize().width);
  EXPECT_EQ(world().input().touchCount(), 1) << "the player's touch, held through the second step";
  EXPECT_EQ(world().input().getTouch(0).phase, engine::TouchPhase::Stationary);
}

TEST_F(WindowLoopTest, LosingFocusPausesAndHoldsTheSoundAndComingBackResumesWithoutAJump) {
  WindowLoop& frames = makeLoop();
  now += 0.01;
  frames.playFrame();
  const double before = world().time().unscaledTime();

  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Fifteen seconds pass in the background. playFrame still returns true, since losing focus does
  // not end the loop.
  for (int i = 0; i < 3; ++i) {
    now += 5.0;
    ASSERT_TRUE(frames.playFrame());
  }
  EXPECT_TRUE(sound->paused());
  EXPECT_EQ(world().time().unscaledTime(), before) << "nothing is fed in the background";

  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // The first frame back restarts the measuring and adds no time; the second adds its 0.01 s. The
  // total is therefore 0.01 s, not 15.02 s.
  now += 0.01;  // the frame after coming back measures from the moment it came back
  frames.playFrame();
  now += 0.01;
  frames.playFrame();
  EXPECT_FALSE(sound->paused());
  EXPECT_NEAR(world().time().unscaledTime() - before, 0.01, 1e-9);
}

TEST_F(WindowLoopTest, LosingFocusInARunOpensThePauseScreenAndTheRecordingSaysWhen) {
  std::ostringstream recording;
  pulserun::ReplayWriter writer(recording);
  writer.header({"play"}, {});
  WindowLoop& frames = makeLoop(&writer);
  now += 0.01;
  frames.playFrame();
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  now += 5.0;
  frames.playFrame();
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // More than one frame is needed, because the first one after coming back adds no time to the
  // run.
  for (int i = 0; i < 3; ++i) {
    now += 0.01;
    frames.playFrame();
  }
  const RunParts* run = currentRun(world());
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->pauseMenu.showing(), PauseMenu::Showing::PauseScreen)
      << "the run waits for the player, who was away";
  EXPECT_TRUE(run->controller.state().paused);

  std::istringstream in(recording.str());
  std::string error;
  const auto replay = pulserun::readReplay(in, error);
  ASSERT_TRUE(replay) << error;
  // Summed over every step of every frame: a loss repeated on later steps would make it more than
  // 1.
  int focusLost = 0;
  for (const auto& frame : replay->frames)
    for (const auto& step : frame.steps) focusLost += step.focusLost;
  EXPECT_EQ(focusLost, 1) << "on the first step back";
}

TEST_F(WindowLoopTest, ARecordingHoldsEachFrameWithThePlayersInputOfEachOfItsSteps) {
  std::ostringstream recording;
  pulserun::ReplayWriter writer(recording);
  writer.header({"play"}, {});
  WindowLoop& frames = makeLoop(&writer);
  // 0.05 s is three steps of 1/60 s. The stall below is cut to 0.25 s, and 0.25 * 60 gives its 15
  // steps, while the recorded length stays the uncut 1.0 s.
  now += 0.05;
  frames.playFrame();
  now += 1.0;  // a stall: a quarter of a second is played, in 15 steps
  frames.playFrame();

  std::istringstream in(recording.str());
  std::string error;
  const auto replay = pulserun::readReplay(in, error);
  ASSERT_TRUE(replay) << error;
  ASSERT_EQ(replay->frames.size(), 2u);
  EXPECT_NEAR(replay->frames[0].seconds, 0.05, 1e-9);
  EXPECT_EQ(replay->frames[0].steps.size(), 3u);
  EXPECT_NEAR(replay->frames[1].seconds, 1.0, 1e-9) << "the real frame, not what was played of it";
  EXPECT_EQ(replay->frames[1].steps.size(), 15u);
}

// The result of playFrame says whether to go on, and it turns false in the same frame that takes
// the close event.
TEST_F(WindowLoopTest, TheCloseButtonEndsTheLoop) {
  WindowLoop& frames = makeLoop();
  push(windowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_FALSE(frames.playFrame());
}

}  // namespace
