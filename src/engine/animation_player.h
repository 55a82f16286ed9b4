#pragma once
// The player of an object's baked animation clips (the character, the crowd dancers), as a model:
// which clip plays, how far it is, and the cross-fade from the one before. A renderer samples the
// clips from this state; the player only keeps time.
//
// Clips are known by name and by number (their place in the list). Playing a clip starts it from
// its beginning; an unknown or empty name plays nothing (the current clip name becomes "").
// Time advances with scaled time × speed in the frame step; a looping clip wraps, another one
// stops at its end.

#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = true;
};

class AnimationPlayer : public Component {
 public:
  AnimationPlayer() = default;
  explicit AnimationPlayer(std::vector<AnimationClip> clips) : clips_(std::move(clips)) {}

  // Frames per second of the baked clips, for setFrame().
  float frameRate = 30.0f;
  float speed = 1.0f;
  // Played at the start step when nothing has been played before.
  std::string defaultClip;

  void setClips(std::vector<AnimationClip> clips) { clips_ = std::move(clips); }
  void addClip(AnimationClip clip) { clips_.push_back(std::move(clip)); }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  // The clip's number, or -1.
  int clipIndex(const std::string& name) const;

  // From the start, at once.
  void play(const std::string& name);
  void play(int index);
  // From the start, blending from the clip playing now over `fadeSeconds`; the clip playing
  // already plays on.
  void crossFade(const std::string& name, float fadeSeconds);
  void stop();

  // The playing clip: name ("" for none), number (-1 for none), length in seconds (0 for none).
  const std::string& currentClipName() const;
  int currentClipIndex() const { return current_; }
  float currentClipLength() const;
  bool isPlaying() const { return current_ >= 0 && playing_; }

  // Seconds into the current clip (wrapped for a looping clip).
  float clipTime() const { return time_; }
  void setClipTime(float seconds);
  // Progress through the current clip, 0..1.
  float normalizedTime() const;
  // The frame at the current time, and setting it (frame 0 is the start).
  int frame() const;
  void setFrame(int frame);

  // The cross-fade in progress: the clip faded from ("" when none) and the weight of the current
  // clip, rising from 0 to 1 over the fade.
  const std::string& fadingFromClip() const { return fadeFrom_; }
  // Seconds into the clip faded from: it plays on under the fade, wrapping or holding its end.
  float fadingFromTime() const { return fadeFromTime_; }
  float fadeWeight() const;
  float fadeDuration() const { return fadeDuration_; }

  // Moves time on by `seconds` (already scaled); the frame step calls it with the frame time.
  void advance(float seconds);

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void start(int index);
  void advanceFadedFrom(float step);

  std::vector<AnimationClip> clips_;
  int current_ = -1;
  bool playing_ = false;
  bool everPlayed_ = false;
  float time_ = 0.0f;
  std::string fadeFrom_;
  int fadeFromIndex_ = -1;
  float fadeFromTime_ = 0.0f;
  float fadeDuration_ = 0.0f;
  float fadeElapsed_ = 0.0f;
};

}  // namespace engine
