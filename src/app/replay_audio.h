#pragma once
// The sound's side of a replay. Recording wraps the window's device and writes down every answer
// its voices give the game (positions and whether they play), in the order they were asked;
// replaying gives the same answers in the same order, so the game hears the same song clock. A
// replayed game that asks something else has left the recording: the device says so.

#include <deque>
#include <memory>

#include "app/replay_file.h"
#include "engine/audio.h"

namespace pulserun {

class RecordingAudioDevice : public engine::AudioDevice {
 public:
  RecordingAudioDevice(std::unique_ptr<engine::AudioDevice> device, ReplayWriter& writer)
      : device_(std::move(device)), writer_(writer) {}
  std::unique_ptr<engine::AudioVoice> createVoice() override;
  void update(double unscaledSeconds) override { device_->update(unscaledSeconds); }
  void setCategoryVolume(engine::AudioCategory category, float volume) override {
    device_->setCategoryVolume(category, volume);
  }

 private:
  std::unique_ptr<engine::AudioDevice> device_;
  ReplayWriter& writer_;
  int voices_ = 0;
};

class ReplayAudioDevice : public engine::AudioDevice {
 public:
  explicit ReplayAudioDevice(std::deque<ReplayAudioRead> reads) : reads_(std::move(reads)) {}
  std::unique_ptr<engine::AudioVoice> createVoice() override;
  void update(double) override {}

  // The next recorded answer to voice `voice`'s question; a mismatch marks the replay diverged.
  double answer(int voice, bool playing);
  bool diverged() const { return diverged_; }

 private:
  std::deque<ReplayAudioRead> reads_;
  int voices_ = 0;
  bool diverged_ = false;
};

}  // namespace pulserun
