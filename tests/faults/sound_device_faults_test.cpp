// The window's sound device between the game's calls: a song the game moved while it was paused or
// stopped waits at that place however long the mixer runs meanwhile, and a paused song goes on
// from where it was paused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/openal_device.h"
#include "window_game.h"

namespace faults {
namespace {

class SoundDeviceFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    device = audio::OpenAlDevice::openLoopback(WindowGame::kRate, {}, error);
    if (!device) GTEST_SKIP() << error;
    device->setClock([this] { return now; });
    voice = device->createVoice();
    voice->setClip(shortSong()->songs[0].audio);
  }
  // The mixer runs `seconds` in small blocks (each refilling the streams), the game's frame after.
  void run(double seconds) {
    std::vector<std::int16_t> block(2 * 512);
    for (double t = 0.0; t < seconds; t += 512.0 / WindowGame::kRate) {
      device->renderLoopback(block.data(), 512);
      now += 512.0 / WindowGame::kRate;
    }
    device->update(seconds);
  }
  double now = 50.0;
  std::unique_ptr<audio::OpenAlDevice> device;
  std::unique_ptr<engine::AudioVoice> voice;
};

TEST_F(SoundDeviceFaults, ASongMovedWhileItDoesNotPlayWaitsThere) {
  struct Case {
    const char* name;
    bool pauseFirst;  // paused (the fever's freeze) or stopped (a death) before the move
  };
  for (Case c : {Case{"paused", true}, Case{"stopped", false}}) {
    SCOPED_TRACE(c.name);
    voice->play();
    run(1.0);
    if (c.pauseFirst)
      voice->pause();
    else
      voice->stop();
    voice->setPosition(7.0);
    run(3.0);  // the mixer goes on refilling every stream
    EXPECT_NEAR(voice->position(), 7.0, 1e-6);
    voice->play();
    run(0.5);
    EXPECT_NEAR(audio::OpenAlDevice::rawPosition(*voice), 7.5, 0.03);
    voice->stop();
  }
}

TEST_F(SoundDeviceFaults, APausedSongGoesOnFromWhereItWasPaused) {
  voice->play();
  for (double at : {0.3, 0.45, 1.1}) {  // anywhere in the oldest queued buffer
    SCOPED_TRACE(at);
    run(at);
    const double paused = audio::OpenAlDevice::rawPosition(*voice);
    voice->pause();
    run(0.2);
    voice->play();
    run(0.1);
    EXPECT_NEAR(audio::OpenAlDevice::rawPosition(*voice), paused + 0.1, 0.03);
  }
}

}  // namespace
}  // namespace faults
