/*
 * Wraps the real device's voices so that pause() can halt the ones playing and resume() restart
 * just those. Voices enter themselves in a shared registry when built, and both calls walk it. The
 * held_ flag marks a voice halted by the device and not by the game.
 */
#include "platform/pausable_audio_device.h"

#include <algorithm>

namespace platform {

class PausableAudioDevice::Voice : public engine::AudioVoice {
 public:
  Voice(std::unique_ptr<engine::AudioVoice> voice, std::shared_ptr<std::vector<Voice*>> registry)
      : voice_(std::move(voice)), registry_(std::move(registry)) {
    registry_->push_back(this);
  }
  // The registry holds raw pointers, so a voice must leave it before it is gone. Sharing its
  // ownership keeps this valid even after the device is destroyed.
  ~Voice() override { std::erase(*registry_, this); }

  void setClip(engine::AudioClipRef clip) override {
    held_ = false;
    voice_->setClip(std::move(clip));
  }
  void play() override {
    held_ = false;
    voice_->play();
  }
  void pause() override {
    held_ = false;
    voice_->pause();
  }
  void stop() override {
    // The game's own call ends the hold; otherwise release() would restart a sound that was
    // stopped while in the background.
    held_ = false;
    voice_->stop();
  }
  // A voice held for the background still counts as playing: the game did not stop it.
  bool playing() const override { return held_ || voice_->playing(); }
  double position() const override { return voice_->position(); }
  void setPosition(double seconds) override { voice_->setPosition(seconds); }
  void setLoop(bool loop) override { voice_->setLoop(loop); }
  void setVolume(float volume) override { voice_->setVolume(volume); }
  void setCategory(engine::AudioCategory category) override { voice_->setCategory(category); }

  void hold() {
    // A voice already silent keeps held_ as it is, so one the game had paused itself stays paused
    // after resume().
    if (!voice_->playing()) return;
    voice_->pause();
    held_ = true;
  }
  void release() {
    if (!held_) return;
    held_ = false;
    voice_->play();
  }

 private:
  std::unique_ptr<engine::AudioVoice> voice_;
  std::shared_ptr<std::vector<Voice*>> registry_;
  bool held_ = false;
};

PausableAudioDevice::PausableAudioDevice(std::unique_ptr<engine::AudioDevice> device)
    : device_(std::move(device)), voices_(std::make_shared<std::vector<Voice*>>()) {}

PausableAudioDevice::~PausableAudioDevice() = default;

std::unique_ptr<engine::AudioVoice> PausableAudioDevice::createVoice() {
  auto voice = std::make_unique<Voice>(device_->createVoice(), voices_);
  if (paused_) voice->hold();
  return voice;
}

void PausableAudioDevice::pause() {
  if (paused_) return;
  paused_ = true;
  for (Voice* v : *voices_) v->hold();
}

void PausableAudioDevice::resume() {
  if (!paused_) return;
  paused_ = false;
  for (Voice* v : *voices_) v->release();
}

}  // namespace platform
