/*
 * Splits playback into two layers: AudioSource keeps the clip, loop, volume and pause state, while
 * the device's voice holds the position and does the playing. Voices of the virtual device enter
 * themselves in its list, which update() walks to move their positions on. A source creates its
 * voice on first need and keeps it from then on.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace engine {

class VirtualAudioDevice::Voice : public AudioVoice {
 public:
  explicit Voice(VirtualAudioDevice& device) : device_(&device) { device.voices_.push_back(this); }
  // Leaves the device's list so that update() does not reach a dead voice; the device must
  // therefore outlive its voices.
  ~Voice() override { std::erase(device_->voices_, this); }

  void setClip(AudioClipRef clip) override {
    clip_ = std::move(clip);
    stop();
  }
  void play() override { playing_ = clip_ != nullptr; }
  void pause() override { playing_ = false; }
  void stop() override {
    playing_ = false;
    position_ = 0.0;
  }
  bool playing() const override { return playing_; }
  double position() const override { return position_; }
  void setPosition(double seconds) override {
    double len = clip_ ? clip_->length : 0.0;
    position_ = std::clamp(seconds, 0.0, len);
  }
  void setLoop(bool loop) override { loop_ = loop; }
  void setVolume(float) override {}

  void advance(double seconds) {
    if (!playing_ || !clip_) return;
    position_ += seconds;
    double len = clip_->length;
    if (position_ < len) return;
    if (loop_ && len > 0.0) {
      // The overshoot is kept, so loops do not drift: 2.5 s in a 2 s clip becomes 0.5 s.
      position_ = std::fmod(position_, len);
    } else {
      stop();
    }
  }

 private:
  VirtualAudioDevice* device_;
  AudioClipRef clip_;
  double position_ = 0.0;
  bool playing_ = false;
  bool loop_ = false;
};

std::unique_ptr<AudioVoice> VirtualAudioDevice::createVoice() {
  return std::make_unique<Voice>(*this);
}

void VirtualAudioDevice::update(double unscaledSeconds) {
  for (Voice* v : voices_) v->advance(unscaledSeconds);
}

AudioVoice& AudioSource::voice() {
  if (!voice_) voice_ = world().audio().createVoice();
  return *voice_;
}

void AudioSource::onCreate() {
  voice();
}

void AudioSource::setCategory(AudioCategory category) {
  category_ = category;
  voice().setCategory(category);
}

void AudioSource::setClip(AudioClipRef clip) {
  clip_ = std::move(clip);
  paused_ = false;
  voice().setClip(clip_);
  // Loop and volume are sent again so that the voice matches the source whatever the clip change
  // did to them.
  voice().setLoop(loop_);
  voice().setVolume(volume_);
}

void AudioSource::play() {
  if (!clip_) return;
  // Only a voice that is already playing is rewound; a paused one, or one placed by setTime(),
  // goes on from its position.
  if (paused_) {
    paused_ = false;
  } else if (voice().playing()) {
    voice().setPosition(0.0);
  }
  voice().play();
  ++playCount_;
}

void AudioSource::pause() {
  // A source that is not playing is not marked as paused, so a later unPause() cannot start it.
  if (!voice().playing()) return;
  voice().pause();
  paused_ = true;
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  voice().play();
}

void AudioSource::stop() {
  paused_ = false;
  voice().stop();
}

bool AudioSource::isPlaying() const {
  return voice_ && voice_->playing();
}

double AudioSource::time() const {
  return voice_ ? voice_->position() : 0.0;
}

void AudioSource::setTime(double seconds) {
  voice().setPosition(seconds);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  voice().setLoop(loop);
}

void AudioSource::setVolume(float volume) {
  volume_ = volume;
  voice().setVolume(volume);
}

}  // namespace engine
