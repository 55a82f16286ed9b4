#pragma once
// An audio device that can hold every sound at once while the game is in the background, as a
// phone silences an app it switches away from, and carry each on from where it stopped when the
// game comes back. It wraps the window's real device and passes everything else through.

#include <memory>
#include <vector>

#include "engine/audio.h"

namespace platform {

class PausableAudioDevice : public engine::AudioDevice {
 public:
  explicit PausableAudioDevice(std::unique_ptr<engine::AudioDevice> device);
  ~PausableAudioDevice() override;

  std::unique_ptr<engine::AudioVoice> createVoice() override;
  void update(double unscaledSeconds) override { device_->update(unscaledSeconds); }
  void setCategoryVolume(engine::AudioCategory category, float volume) override {
    device_->setCategoryVolume(category, volume);
  }

  // Pauses every voice that is playing; resume() plays those again.
  void pause();
  void resume();
  bool paused() const { return paused_; }

  engine::AudioDevice& device() { return *device_; }

 private:
  class Voice;
  std::unique_ptr<engine::AudioDevice> device_;
  // Shared with the voices, which may outlive the device's owner's interest in them.
  std::shared_ptr<std::vector<Voice*>> voices_;
  bool paused_ = false;
};

}  // namespace platform
