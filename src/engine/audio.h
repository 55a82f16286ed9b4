#pragma once
// Audio as game code sees it: clips (what to play and how long it is) and sources (components that
// play a clip, pause, stop, seek and loop, and report their playback position). The sound itself
// comes from an AudioDevice: the window's OpenAL device, or the virtual device here, whose
// positions advance with real (unscaled) time while playing, so runs work without a sound card.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

struct AudioClip {
  std::string name;
  std::string path;     // the file the clip streams from
  double length = 0.0;  // seconds
  int sampleRate = 0;
  int channels = 0;
  std::int64_t frames = 0;
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// Which volume a sound follows: the music's (songs, previews) or the effects' (clicks).
enum class AudioCategory { Music, Effects };

// One stream of sound on a device.
class AudioVoice {
 public:
  virtual ~AudioVoice() = default;
  virtual void setClip(AudioClipRef clip) = 0;  // stops, position back to 0
  virtual void play() = 0;                      // from the current position
  virtual void pause() = 0;
  virtual void stop() = 0;  // position back to 0
  virtual bool playing() const = 0;
  virtual double position() const = 0;
  virtual void setPosition(double seconds) = 0;
  virtual void setLoop(bool loop) = 0;
  virtual void setVolume(float volume) = 0;
  virtual void setCategory(AudioCategory) {}
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::unique_ptr<AudioVoice> createVoice() = 0;
  // Once per frame, with the frame's real duration.
  virtual void update(double unscaledSeconds) = 0;
  // Every voice of `category` plays at its own volume times this (0..1); a silent device ignores
  // it.
  virtual void setCategoryVolume(AudioCategory, float) {}
};

// A device without sound: each voice's position advances with real time while it plays, wraps
// when looping and stops at the clip's end otherwise.
class VirtualAudioDevice : public AudioDevice {
 public:
  std::unique_ptr<AudioVoice> createVoice() override;
  void update(double unscaledSeconds) override;

 private:
  class Voice;
  friend class Voice;
  std::vector<Voice*> voices_;
};

// A component that plays one clip at a time.
//   play()    resumes after pause(); restarts from the beginning while playing; otherwise starts
//             from the current position (0 after stop() or a new clip, or where time was set);
//   pause()   holds the position; unPause() resumes;
//   stop()    ends playback, position back to 0.
class AudioSource : public Component {
 public:
  AudioClipRef clip() const { return clip_; }
  void setClip(AudioClipRef clip);

  void play();
  void pause();
  void unPause();
  void stop();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }

  // Playback position in seconds.
  double time() const;
  void setTime(double seconds);

  bool loop() const { return loop_; }
  void setLoop(bool loop);
  float volume() const { return volume_; }
  void setVolume(float volume);
  AudioCategory category() const { return category_; }
  void setCategory(AudioCategory category);

  // Times play() started playback (tests count restarts with it).
  int playCount() const { return playCount_; }

 protected:
  void onCreate() override;

 private:
  AudioVoice& voice();
  std::unique_ptr<AudioVoice> voice_;
  AudioClipRef clip_;
  bool loop_ = false;
  bool paused_ = false;
  float volume_ = 1.0f;
  AudioCategory category_ = AudioCategory::Music;
  int playCount_ = 0;
};

}  // namespace engine
