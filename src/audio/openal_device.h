#pragma once
// The window's sound: an engine::AudioDevice on OpenAL Soft. Songs and menu music stream from
// their files (a few queued buffers refilled off the main thread, never decoded whole); short
// sounds such as the button click play from memory. Each voice's position is the song clock:
// the source's offset with the output latency taken off, smoothed (SongClock) so that it moves
// every frame and never runs backwards.
//
// When the device goes away mid-song the voices go on silent, their positions advancing with
// real time, and the device says so once through its message callback.
//
// A loopback device (ALC_SOFT_loopback) renders exactly the samples asked for, with no sound
// card and no thread: tests and benchmarks use it to check positions sample by sample.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/step_plan.h"

namespace audio {

class OpenAlDevice : public engine::AudioDevice {
 public:
  using Messages = std::function<void(const std::string&)>;
  // Seconds on a steady clock; the default is std::chrono::steady_clock.
  using Clock = std::function<double()>;

  // Every sound plays at the level it was authored at, and the master leaves room for the
  // loudest mix the game makes: a song peaking at full scale with the button click (authored at
  // -8 dBFS) on its peak sums to +2.9 dBFS, which 3.5 dB down stays under -0.5 dBFS. Anything
  // louder meets OpenAL Soft's limiter rather than clipping.
  static constexpr float kMasterGain = 0.668f;  // -3.5 dB

  // The default output device; nullptr with `error` set when none opens.
  static std::unique_ptr<OpenAlDevice> open(Messages messages, std::string& error);
  // A loopback device rendering 16-bit stereo at `sampleRate`, driven by renderLoopback().
  static std::unique_ptr<OpenAlDevice> openLoopback(int sampleRate, Messages messages,
                                                    std::string& error);
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  std::unique_ptr<engine::AudioVoice> createVoice() override;
  // Once per frame on the main thread: reads each voice's position into its song clock and
  // notices a lost device.
  void update(double unscaledSeconds) override;

  // A real frame begins, played in the steps of `plan`, the same plan the World takes. Each
  // voice's position moves on with those steps rather than showing the frame's end at the first.
  // When the plan drops time (a stall the game does not catch up on), every playing voice first
  // goes where the game last heard it plus the time played, so the song neither runs ahead of the
  // game by the time dropped (the game's thread held up while the sound card played on) nor falls
  // behind (a debugger stop, the mixer's thread stopped too). A lost device's silent voices keep
  // the game's time already.
  void beginFrame(const engine::StepPlan& plan);

  // Loopback only: refills every stream, then renders `frames` stereo frames into `out`.
  void renderLoopback(std::int16_t* out, int frames);

  void setCategoryVolume(engine::AudioCategory category, float volume) override;

  void setMuted(bool muted);
  bool muted() const;
  // The device went away (or was declared gone): every voice plays on silent.
  bool lost() const;
  void declareLost(const std::string& why);
  // Replaces the steady clock the song clocks are smoothed against (tests, benchmarks).
  void setClock(Clock clock);

  // The raw heard position of `voice` (one of this device's), unsmoothed: for measuring.
  static double rawPosition(const engine::AudioVoice& voice);

  // Shared with the device's voices.
  struct State;

 private:
  explicit OpenAlDevice(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace audio
