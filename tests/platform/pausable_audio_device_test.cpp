// In the background every sound holds where it is, and carries on from there on coming back;
// what the game itself paused or stopped stays so.
#include "platform/pausable_audio_device.h"

#include <gtest/gtest.h>

namespace {

engine::AudioClipRef clip() {
  auto c = std::make_shared<engine::AudioClip>();
  c->length = 60.0;
  return c;
}

TEST(PausableAudioDevice, HoldsPlayingVoicesAndResumesThemWhereTheyStopped) {
  platform::PausableAudioDevice device(std::make_unique<engine::VirtualAudioDevice>());
  auto song = device.createVoice();
  auto paused = device.createVoice();
  song->setClip(clip());
  paused->setClip(clip());
  song->play();
  paused->play();
  device.update(1.0);
  paused->pause();

  device.pause();
  device.update(5.0);  // the virtual device moves only what plays
  EXPECT_DOUBLE_EQ(song->position(), 1.0);
  EXPECT_TRUE(song->playing()) << "the game did not stop it";

  device.resume();
  device.update(0.5);
  EXPECT_DOUBLE_EQ(song->position(), 1.5);
  EXPECT_FALSE(paused->playing()) << "a voice the game paused stays paused";
  EXPECT_DOUBLE_EQ(paused->position(), 1.0);
}

TEST(PausableAudioDevice, AVoiceTheGameStopsWhileHeldStaysStopped) {
  platform::PausableAudioDevice device(std::make_unique<engine::VirtualAudioDevice>());
  auto voice = device.createVoice();
  voice->setClip(clip());
  voice->play();
  device.pause();
  voice->stop();
  device.resume();
  EXPECT_FALSE(voice->playing());
}

}  // namespace
