/*
 * Keeps the clock of one current clip and, during a cross-fade, a second clock for the clip being
 * left. Playing by name or number ends in start(), and each frame onFrame() passes the frame time
 * to advance(), which moves both clocks. An empty fadeFrom_ means that no fade is running, so the
 * other fade fields matter only while it holds a name.
 */
#include "engine/animation_player.h"

#include <algorithm>
#include <cmath>

#include "engine/frame_time.h"

namespace engine {

namespace {
// Gives currentClipName() something lasting to refer to when there is no current clip.
const std::string kNone;
}

int AnimationPlayer::clipIndex(const std::string& name) const {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimationPlayer::start(int index) {
  everPlayed_ = true;
  // An index outside the list becomes -1, which the name and length getters read as no clip.
  // everPlayed_ is set even then, so a failed request still keeps onStart() from playing the
  // default clip.
  current_ = index >= 0 && index < static_cast<int>(clips_.size()) ? index : -1;
  playing_ = current_ >= 0;
  time_ = 0.0f;
}

void AnimationPlayer::play(const std::string& name) {
  fadeFrom_.clear();
  fadeDuration_ = fadeElapsed_ = 0.0f;
  start(clipIndex(name));
}

void AnimationPlayer::play(int index) {
  fadeFrom_.clear();
  fadeDuration_ = fadeElapsed_ = 0.0f;
  start(index);
}

void AnimationPlayer::crossFade(const std::string& name, float fadeSeconds) {
  // Fading into the clip that is playing already changes nothing: it plays on.
  if (isPlaying() && clipIndex(name) == current_) return;
  // The outgoing clip's name, number and time are saved first because start() overwrites current_
  // and time_.
  std::string from = currentClipName();
  const int fromIndex = current_;
  const float fromTime = time_;
  start(clipIndex(name));
  fadeFrom_ = current_ >= 0 && fadeSeconds > 0.0f ? from : std::string();
  fadeFromIndex_ = fadeFrom_.empty() ? -1 : fromIndex;
  fadeFromTime_ = fadeFrom_.empty() ? 0.0f : fromTime;
  fadeDuration_ = fadeFrom_.empty() ? 0.0f : fadeSeconds;
  fadeElapsed_ = 0.0f;
}

void AnimationPlayer::stop() {
  playing_ = false;
  fadeFrom_.clear();
}

const std::string& AnimationPlayer::currentClipName() const {
  return current_ >= 0 ? clips_[static_cast<std::size_t>(current_)].name : kNone;
}

float AnimationPlayer::currentClipLength() const {
  return current_ >= 0 ? clips_[static_cast<std::size_t>(current_)].length : 0.0f;
}

void AnimationPlayer::setClipTime(float seconds) {
  float length = currentClipLength();
  if (current_ < 0 || length <= 0.0f) {
    time_ = 0.0f;
    return;
  }
  if (clips_[static_cast<std::size_t>(current_)].loop) {
    // fmod keeps the sign of its first argument, so a negative result is raised by one length:
    // -0.25 s in a 1 s clip becomes 0.75 s.
    time_ = std::fmod(seconds, length);
    if (time_ < 0.0f) time_ += length;
  } else {
    time_ = std::clamp(seconds, 0.0f, length);
  }
}

float AnimationPlayer::normalizedTime() const {
  float length = currentClipLength();
  return length > 0.0f ? time_ / length : 0.0f;
}

int AnimationPlayer::frame() const {
  // setFrame() divides by frameRate and this multiplies back, which can land just under a whole
  // number; the small addition keeps floor from reporting the frame before.
  return static_cast<int>(std::floor(time_ * frameRate + 1e-4f));
}

void AnimationPlayer::setFrame(int frame) {
  if (frameRate <= 0.0f) return;
  setClipTime(static_cast<float>(frame) / frameRate);
  // Placing a stopped non-looping clip before its end lets it play on from there.
  if (current_ >= 0 && time_ < currentClipLength()) playing_ = true;
}

float AnimationPlayer::fadeWeight() const {
  if (fadeFrom_.empty() || fadeDuration_ <= 0.0f) return 1.0f;
  return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

void AnimationPlayer::advance(float seconds) {
  if (!isPlaying()) return;
  float step = seconds * speed;
  if (!fadeFrom_.empty()) {
    // The step's size counts, not its sign, so a fade also finishes when speed is negative. At
    // speed 2 a 0.5 s fade is over after 0.25 s.
    fadeElapsed_ += std::fabs(step);
    if (fadeElapsed_ >= fadeDuration_) fadeFrom_.clear();
    advanceFadedFrom(step);
  }
  const AnimationClip& clip = clips_[static_cast<std::size_t>(current_)];
  if (!clip.loop && time_ + step >= clip.length) {
    time_ = clip.length;
    playing_ = false;
    return;
  }
  setClipTime(time_ + step);
}

void AnimationPlayer::advanceFadedFrom(float step) {
  if (fadeFromIndex_ < 0 || fadeFromIndex_ >= static_cast<int>(clips_.size())) return;
  const AnimationClip& from = clips_[static_cast<std::size_t>(fadeFromIndex_)];
  fadeFromTime_ += step;
  if (from.loop && from.length > 0.0f) {
    fadeFromTime_ = std::fmod(fadeFromTime_, from.length);
    if (fadeFromTime_ < 0.0f) fadeFromTime_ += from.length;
  } else {
    // The inner max keeps the upper bound from falling below the lower one, for which clamp is
    // undefined.
    fadeFromTime_ = std::clamp(fadeFromTime_, 0.0f, std::max(from.length, 0.0f));
  }
}

void AnimationPlayer::onStart() {
  if (!everPlayed_ && !defaultClip.empty()) play(defaultClip);
}

void AnimationPlayer::onFrame() {
  advance(time().deltaTime());
}

}  // namespace engine
