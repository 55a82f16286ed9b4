/*
 * Puts a recording or a replaying layer between the game and its sound voices. When recording, a
 * voice passes its calls on to a real one and logs what playing() and position() return. When
 * replaying, voices ignore commands and take those answers from one queue shared through the
 * device. Both devices number voices from 0 in creation order, so a replay has to create them in
 * the same order for its questions to match.
 */
#include "app/replay_audio.h"

namespace pulserun {

namespace {

class RecordingVoice : public engine::AudioVoice {
 public:
  RecordingVoice(std::unique_ptr<engine::AudioVoice> voice, ReplayWriter& writer, int index)
      : voice_(std::move(voice)), writer_(writer), index_(index) {}
  void setClip(engine::AudioClipRef clip) override { voice_->setClip(std::move(clip)); }
  void play() override { voice_->play(); }
  void pause() override { voice_->pause(); }
  void stop() override { voice_->stop(); }
  bool playing() const override {
    const bool answer = voice_->playing();
    // One number field carries both kinds of answer, so true becomes 1.0 and false 0.0;
    // ReplayVoice turns it back by comparing with 0.
    writer_.audio({index_, true, answer ? 1.0 : 0.0});
    return answer;
  }
  double position() const override {
    const double answer = voice_->position();
    writer_.audio({index_, false, answer});
    return answer;
  }
  void setPosition(double seconds) override { voice_->setPosition(seconds); }
  void setLoop(bool loop) override { voice_->setLoop(loop); }
  void setVolume(float volume) override { voice_->setVolume(volume); }
  void setCategory(engine::AudioCategory category) override { voice_->setCategory(category); }

 private:
  std::unique_ptr<engine::AudioVoice> voice_;
  ReplayWriter& writer_;
  int index_;
};

class ReplayVoice : public engine::AudioVoice {
 public:
  ReplayVoice(ReplayAudioDevice& device, int index) : device_(device), index_(index) {}
  void setClip(engine::AudioClipRef) override {}
  void play() override {}
  void pause() override {}
  void stop() override {}
  bool playing() const override { return device_.answer(index_, true) != 0.0; }
  double position() const override { return device_.answer(index_, false); }
  void setPosition(double) override {}
  void setLoop(bool) override {}
  void setVolume(float) override {}

 private:
  ReplayAudioDevice& device_;
  int index_;
};

}  // namespace

std::unique_ptr<engine::AudioVoice> RecordingAudioDevice::createVoice() {
  return std::make_unique<RecordingVoice>(device_->createVoice(), writer_, voices_++);
}

std::unique_ptr<engine::AudioVoice> ReplayAudioDevice::createVoice() {
  return std::make_unique<ReplayVoice>(*this, voices_++);
}

double ReplayAudioDevice::answer(int voice, bool playing) {
  // The front entry must match both the voice and the kind of question. On a mismatch it stays in
  // the queue and the answer is 0, read as not playing or as position 0. Nothing resets diverged_,
  // so a caller can test it after the frame.
  if (reads_.empty() || reads_.front().voice != voice || reads_.front().playing != playing) {
    diverged_ = true;
    return 0.0;
  }
  const double value = reads_.front().value;
  reads_.pop_front();
  return value;
}

}  // namespace pulserun
