#include "audio/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/song_clock.h"
#include "audio/sound_stream.h"

namespace audio {

namespace {

constexpr int kStreamBuffers = 4;
constexpr std::int64_t kChunkFrames = 8192;  // about 0.19 s at 44.1 kHz per buffer
constexpr double kShortSoundSeconds = 3.0;   // shorter clips play from memory

LPALGETSOURCEDVSOFT getSourcedv = nullptr;
LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

ALenum formatFor(int channels) {
  return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

class OpenAlVoice;

struct OpenAlDevice::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  bool tellsDisconnect = false;  // ALC_EXT_disconnect: the device can say it went away
  Messages messages;
  Clock clock = steadySeconds;
  bool muted = false;
  std::atomic<bool> lost{false};
  float categoryGain[2] = {1.0f, 1.0f};  // music, effects

  // Voices and the worker share this lock; a voice's AL calls all happen under it.
  std::mutex lock;
  std::vector<OpenAlVoice*> voices;
  std::map<std::string, ALuint> memorySounds;  // short clips by path

  std::thread worker;
  std::condition_variable wake;
  bool stopping = false;

  void refillAll();
  ALuint memorySound(const engine::AudioClip& clip);
  void say(const std::string& line) {
    if (messages) messages(line);
  }
  // What the worker found to say, said on the main thread at the next update.
  std::vector<std::string> laterMessages;
};

class OpenAlVoice : public engine::AudioVoice {
 public:
  explicit OpenAlVoice(OpenAlDevice::State& device) : device_(device) {
    std::lock_guard<std::mutex> g(device_.lock);
    alGenSources(1, &source_);
    alGenBuffers(kStreamBuffers, buffers_);
    free_.assign(buffers_, buffers_ + kStreamBuffers);
    device_.voices.push_back(this);
  }
  ~OpenAlVoice() override {
    std::lock_guard<std::mutex> g(device_.lock);
    std::erase(device_.voices, this);
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kStreamBuffers, buffers_);
  }

  void setClip(engine::AudioClipRef clip) override {
    std::lock_guard<std::mutex> g(device_.lock);
    resetSource();
    clip_ = std::move(clip);
    stream_.reset();
    memory_ = 0;
    unreadable_ = false;
    if (!clip_) return;
    if (clip_->length > 0.0 && clip_->length <= kShortSoundSeconds) {
      memory_ = device_.memorySound(*clip_);
    }
    if (!memory_) {
      std::string error;
      stream_ = SoundStream::open(clip_->path, error);
      if (!stream_) {
        // Read when the catalogue was loaded, and gone or broken since: the song still plays, on
        // the game's clock, so the run goes on in step without its sound.
        unreadable_ = true;
        device_.say(error + "; it plays on without sound");
      }
    }
    if (memory_) alSourcei(source_, AL_BUFFER, static_cast<ALint>(memory_));
  }

  void play() override {
    std::lock_guard<std::mutex> g(device_.lock);
    if (!clip_ || (!stream_ && !memory_ && !unreadable_)) return;
    if (!playing_) clock_.restart();
    playing_ = true;
    paused_ = false;
    if (silent()) return;
    if (stream_) refill();
    // The refill may have set a paused stream going again already; playing a playing source
    // would start it over from its oldest queued buffer, a jump back of up to a buffer's length.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);
  }

  void pause() override {
    std::lock_guard<std::mutex> g(device_.lock);
    if (!playing_) return;
    const double at = clockRunning_ ? reported() : std::max(heard(), floor_);
    alSourcePause(source_);
    // Paused in the middle of a frame's steps: the sound has gone on to the frame's end, and must
    // go on later from where the game paused it.
    if (std::fabs(heard() - at) > kInStep) {
      playing_ = false;
      seek(at);
    }
    playing_ = false;
    paused_ = true;
    silentPosition_ = at;
    floor_ = at;  // the clock the game hears does not step back when the sound goes on
  }

  void stop() override {
    std::lock_guard<std::mutex> g(device_.lock);
    resetSource();
    if (memory_) alSourcei(source_, AL_BUFFER, static_cast<ALint>(memory_));
  }

  bool playing() const override { return playing_; }

  double position() const override {
    std::lock_guard<std::mutex> g(device_.lock);
    if (playing_ && clockRunning_) return reported();
    return playing_ ? std::max(heard(), floor_) : heard();
  }

  void setPosition(double seconds) override {
    std::lock_guard<std::mutex> g(device_.lock);
    seek(seconds);
  }

  // Under the device lock: a real frame begins, played in the steps of `plan`. The voice's
  // position moves on with those steps instead of showing the frame's end at its first step.
  // After a stall (the plan drops time) the voice first goes where the game last heard it plus
  // what it plays, unless it is there already.
  void beginFrame(const engine::StepPlan& plan) {
    aheadOfSteps_ = 0.0;
    if (!playing_ || !clockRunning_ || silent() || !clip_) return;
    const double played = plan.playedSeconds;
    if (plan.droppedSeconds() > 0.0) {
      double target = smoothed_ + played;
      const double length = clip_->length;
      if (loop_ && length > 0.0) target = std::fmod(target, length);
      // (A clip that ends during the frame ends anyway.)
      if (target < length && std::fabs(heard() - target) > kInStep) seek(target);
    }
    aheadOfSteps_ = played;
  }

  void setLoop(bool loop) override {
    std::lock_guard<std::mutex> g(device_.lock);
    loop_ = loop;
    if (memory_) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  void setVolume(float volume) override {
    std::lock_guard<std::mutex> g(device_.lock);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applyGain();
  }

  void setCategory(engine::AudioCategory category) override {
    std::lock_guard<std::mutex> g(device_.lock);
    category_ = category;
    applyGain();
  }

  // Under the device lock: the voice's own volume times its category's.
  void applyGain() {
    alSourcef(source_, AL_GAIN, volume_ * device_.categoryGain[static_cast<int>(category_)]);
  }

  // Under the device lock: the worker keeps the queue full and notices the end of the clip.
  void refill() {
    if (!stream_ || silent()) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queued_.empty(); --processed) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source_, 1, &b);
      queueStart_ += queued_.front();
      queued_.pop_front();
      free_.push_back(b);
    }
    while (!free_.empty() && !ended_) {
      const std::int64_t got = stream_->read(kChunkFrames, loop_, pcm_);
      if (got == 0 && endsEarly()) {
        // Cut short or broken after it was loaded: the rest plays on the game's clock, from what
        // was last heard, and the queued sound plays out.
        const double readTo = static_cast<double>(stream_->frame()) / stream_->sampleRate();
        goSilent();
        unreadable_ = true;
        char at[32];
        std::snprintf(at, sizeof at, "%.1f", readTo);
        device_.laterMessages.push_back("'" + clip_->path + "' cannot be read past " + at +
                                        " s; it plays on without sound");
        return;
      }
      if (got == 0) {
        ended_ = true;
        break;
      }
      const ALuint b = free_.back();
      free_.pop_back();
      alBufferData(b, formatFor(stream_->outputChannels()), pcm_.data(),
                   static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)), stream_->sampleRate());
      alSourceQueueBuffers(source_, 1, &b);
      queued_.push_back(got);
    }
    if (!playing_) return;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return;
    if (!queued_.empty() && !(ended_ && allProcessed())) {
      alSourcePlay(source_);  // starved for a moment: go on
    } else if (ended_) {
      resetSource();  // the clip played to its end
    }
  }

  void refillMemory() {
    if (!memory_ || !playing_ || device_.lost) return;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) resetSource();
  }

  // Main thread, once a frame, under the lock.
  void tick(double now, double unscaledSeconds) {
    if (silent()) {
      if (playing_) advanceSilently(unscaledSeconds);
      smoothed_ = silentPosition_;
      return;
    }
    if (!playing_) {
      clockRunning_ = false;
      aheadOfSteps_ = 0.0;
      return;
    }
    aheadOfSteps_ = std::max(0.0, aheadOfSteps_ - unscaledSeconds);
    smoothed_ = clock_.update(now, heard(), true);
    if (smoothed_ < floor_)
      smoothed_ = floor_;
    else
      floor_ = 0.0;  // passed: a loop may wrap
    clockRunning_ = true;
  }

  double heardNow() const {
    std::lock_guard<std::mutex> g(device_.lock);
    return heard();
  }

  // The device is gone, or the clip cannot be read on: remember where the game heard the sound,
  // and go on without it.
  void goSilent() { silentPosition_ = playing_ && clockRunning_ ? reported() : heard(); }

  // What the ear hears now: the source's offset in the stream less the output latency.
  double heard() const {
    if (!clip_) return 0.0;
    if (silent() || !playing_) return silentPosition_;
    ALdouble values[2] = {0.0, 0.0};
    if (getSourcedv) {
      getSourcedv(source_, AL_SEC_OFFSET_LATENCY_SOFT, values);
    } else {
      ALfloat offset = 0.0f;
      alGetSourcef(source_, AL_SEC_OFFSET, &offset);
      values[0] = offset;
    }
    // Just after a buffer is let go the offset into the queue is smaller than the latency: only
    // the total can be clamped.
    double seconds = values[0] - values[1];
    if (stream_) {
      seconds += static_cast<double>(queueStart_) / stream_->sampleRate();
      const double length = static_cast<double>(stream_->frames()) / stream_->sampleRate();
      if (length > 0.0) seconds = loop_ ? std::fmod(seconds, length) : std::min(seconds, length);
    }
    return std::max(0.0, seconds);
  }

 private:
  // How far from where the game expects it a voice may be after a stall before it is moved.
  static constexpr double kInStep = 0.05;

  // Under the device lock: where the game hears the sound, its steps through a long frame counted.
  double reported() const { return std::max(0.0, smoothed_ - aheadOfSteps_); }

  // Under the device lock.
  void seek(double seconds) {
    if (!clip_) return;
    const double length = clip_->length;
    seconds = std::clamp(seconds, 0.0, length);
    clock_.restart();
    clockRunning_ = false;
    aheadOfSteps_ = 0.0;
    floor_ = 0.0;
    silentPosition_ = seconds;
    if (memory_) {
      alSourcef(source_, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
      return;
    }
    if (!stream_) return;
    const bool wasPlaying = playing_ && !silent();
    // Rewound, not stopped: a stopped source counts every buffer queued on it as played, and the
    // refills would run the stream on silently until it plays again.
    alSourceRewind(source_);
    unqueueAll();
    const auto frame = static_cast<std::int64_t>(std::llround(seconds * stream_->sampleRate()));
    stream_->seek(frame);
    queueStart_ = frame;
    ended_ = false;
    refill();
    if (wasPlaying) alSourcePlay(source_);
  }

  void resetSource() {
    alSourceRewind(source_);  // (as in seek)
    unqueueAll();
    if (stream_) stream_->seek(0);
    queueStart_ = 0;
    ended_ = false;
    playing_ = false;
    paused_ = false;
    silentPosition_ = 0.0;
    smoothed_ = 0.0;
    clockRunning_ = false;
    aheadOfSteps_ = 0.0;
    floor_ = 0.0;
    clock_.restart();
  }

  void unqueueAll() {
    if (memory_) return;
    alSourcei(source_, AL_BUFFER, 0);  // a stopped source lets go of every queued buffer
    free_.assign(buffers_, buffers_ + kStreamBuffers);
    queued_.clear();
  }

  bool allProcessed() const {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    return processed >= static_cast<ALint>(queued_.size());
  }

  // The voice plays on its silent position: the device is gone, or the clip cannot be read.
  bool silent() const { return device_.lost || unreadable_; }

  // Whether the stream stopped before the clip's length (a file cut short or broken since it was
  // loaded); a stream a little short of it is not.
  bool endsEarly() const {
    if (loop_ || !clip_) return false;
    constexpr double kShortfall = 0.05;
    const double readTo = static_cast<double>(stream_->frame()) / stream_->sampleRate();
    return readTo < clip_->length - kShortfall;
  }

  void advanceSilently(double seconds) {
    silentPosition_ += seconds;
    const double length = clip_ ? clip_->length : 0.0;
    if (silentPosition_ < length) return;
    if (loop_ && length > 0.0) {
      silentPosition_ = std::fmod(silentPosition_, length);
    } else {
      playing_ = false;
      silentPosition_ = 0.0;
    }
  }

  OpenAlDevice::State& device_;
  ALuint source_ = 0;
  ALuint buffers_[kStreamBuffers] = {};
  std::vector<ALuint> free_;
  std::deque<std::int64_t> queued_;  // frames in each queued buffer, oldest first
  std::int64_t queueStart_ = 0;      // the stream frame (counting loops) of the oldest buffer
  std::vector<std::int16_t> pcm_;
  engine::AudioClipRef clip_;
  std::unique_ptr<SoundStream> stream_;
  ALuint memory_ = 0;
  bool loop_ = false;
  float volume_ = 1.0f;
  engine::AudioCategory category_ = engine::AudioCategory::Music;
  bool playing_ = false;
  bool paused_ = false;
  bool ended_ = false;
  SongClock clock_;
  double smoothed_ = 0.0;
  bool clockRunning_ = false;
  double silentPosition_ = 0.0;
  bool unreadable_ = false;
  double aheadOfSteps_ = 0.0;  // how far the sound is ahead of the game's steps through this frame
  double floor_ = 0.0;         // where the game last heard it before a pause

  friend struct OpenAlDevice::State;
};

void OpenAlDevice::State::refillAll() {
  for (OpenAlVoice* v : voices) {
    v->refill();
    v->refillMemory();
  }
}

ALuint OpenAlDevice::State::memorySound(const engine::AudioClip& clip) {
  if (auto it = memorySounds.find(clip.path); it != memorySounds.end()) return it->second;
  std::string error;
  auto stream = SoundStream::open(clip.path, error);
  if (!stream) {
    say(error);
    return 0;
  }
  std::vector<std::int16_t> pcm;
  stream->read(stream->frames(), false, pcm);
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, formatFor(stream->outputChannels()), pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), stream->sampleRate());
  memorySounds[clip.path] = buffer;
  return buffer;
}

OpenAlDevice::OpenAlDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

namespace {

bool loadExtensions(ALCdevice* device) {
  if (alIsExtensionPresent("AL_SOFT_source_latency"))
    getSourcedv = reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"));
  if (device && alcIsExtensionPresent(device, "ALC_SOFT_loopback"))
    renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
  return true;
}

// The game plays a song, a menu loop and a few clicks at a time, with no effects. Without effect
// sends the context's mixing room for its voices is 7.7 MB instead of 8.5 (OpenAL Soft 1.19 makes
// room for 256 voices from the start, whatever number of sources is asked for). OpenAL Soft's
// output limiter is asked for (left to itself, whether it limits depends on its version and the
// output's sample type), so a mix louder than the master's headroom allows is turned down, not
// clipped; its millisecond of look-ahead is part of the latency the song clock takes off.
constexpr ALCint kContextAttributes[] = {ALC_MONO_SOURCES,
                                         48,
                                         ALC_STEREO_SOURCES,
                                         16,
                                         ALC_MAX_AUXILIARY_SENDS,
                                         0,
                                         ALC_OUTPUT_LIMITER_SOFT,
                                         ALC_TRUE,
                                         0};

// The listener's gain: the master, or nothing while muted.
void setMasterGain(bool muted) {
  alListenerf(AL_GAIN, muted ? 0.0f : OpenAlDevice::kMasterGain);
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::open(Messages messages, std::string& error) {
  auto state = std::make_unique<State>();
  state->messages = std::move(messages);
  state->device = alcOpenDevice(nullptr);
  if (!state->device) {
    error = "no sound device could be opened";
    return nullptr;
  }
  state->context = alcCreateContext(state->device, kContextAttributes);
  if (!state->context) state->context = alcCreateContext(state->device, nullptr);
  if (!state->context || !alcMakeContextCurrent(state->context)) {
    error = "the sound device opened but refused a context";
    if (state->context) alcDestroyContext(state->context);
    alcCloseDevice(state->device);
    return nullptr;
  }
  loadExtensions(state->device);
  setMasterGain(false);
  state->tellsDisconnect = alcIsExtensionPresent(state->device, "ALC_EXT_disconnect");
  std::unique_ptr<OpenAlDevice> device(new OpenAlDevice(std::move(state)));
  State* s = device->state_.get();
  s->worker = std::thread([s] {
    std::unique_lock<std::mutex> g(s->lock);
    while (!s->stopping) {
      s->refillAll();
      s->wake.wait_for(g, std::chrono::milliseconds(10));
    }
  });
  return device;
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::openLoopback(int sampleRate, Messages messages,
                                                         std::string& error) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "OpenAL has no loopback devices (ALC_SOFT_loopback)";
    return nullptr;
  }
  loopbackOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto state = std::make_unique<State>();
  state->messages = std::move(messages);
  state->loopback = true;
  state->device = loopbackOpen ? loopbackOpen(nullptr) : nullptr;
  if (!state->device) {
    error = "a loopback sound device could not be opened";
    return nullptr;
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,           ALC_FREQUENCY,   sampleRate,
                               ALC_OUTPUT_LIMITER_SOFT,  ALC_TRUE,        0};
  state->context = alcCreateContext(state->device, attributes);
  if (!state->context || !alcMakeContextCurrent(state->context)) {
    error =
        "the loopback sound device refused 16-bit stereo at " + std::to_string(sampleRate) + " Hz";
    if (state->context) alcDestroyContext(state->context);
    alcCloseDevice(state->device);
    return nullptr;
  }
  loadExtensions(state->device);
  setMasterGain(false);
  return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(state)));
}

OpenAlDevice::~OpenAlDevice() {
  {
    std::lock_guard<std::mutex> g(state_->lock);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  if (state_->worker.joinable()) state_->worker.join();
  for (auto& [path, buffer] : state_->memorySounds) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(state_->context);
  alcCloseDevice(state_->device);
}

std::unique_ptr<engine::AudioVoice> OpenAlDevice::createVoice() {
  return std::make_unique<OpenAlVoice>(*state_);
}

void OpenAlDevice::update(double unscaledSeconds) {
  if (!state_->lost && state_->tellsDisconnect) {
    ALCint connected = 1;
    alcGetIntegerv(state_->device, ALC_CONNECTED, 1, &connected);
    if (!connected) declareLost("the sound device was disconnected");
  }
  const double now = state_->clock();
  std::vector<std::string> messages;
  {
    std::lock_guard<std::mutex> g(state_->lock);
    for (OpenAlVoice* v : state_->voices) v->tick(now, unscaledSeconds);
    messages.swap(state_->laterMessages);
  }
  for (const std::string& m : messages) state_->say(m);
}

void OpenAlDevice::renderLoopback(std::int16_t* out, int frames) {
  std::lock_guard<std::mutex> g(state_->lock);
  state_->refillAll();
  if (renderSamples && !state_->lost) {
    renderSamples(state_->device, out, frames);
  } else {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, std::int16_t{0});
  }
}

void OpenAlDevice::beginFrame(const engine::StepPlan& plan) {
  std::lock_guard<std::mutex> g(state_->lock);
  for (OpenAlVoice* v : state_->voices) v->beginFrame(plan);
}

void OpenAlDevice::setCategoryVolume(engine::AudioCategory category, float volume) {
  std::lock_guard<std::mutex> g(state_->lock);
  state_->categoryGain[static_cast<int>(category)] = std::clamp(volume, 0.0f, 1.0f);
  for (OpenAlVoice* v : state_->voices) v->applyGain();
}

void OpenAlDevice::setMuted(bool muted) {
  std::lock_guard<std::mutex> g(state_->lock);
  state_->muted = muted;
  setMasterGain(muted);
}

bool OpenAlDevice::muted() const {
  return state_->muted;
}

bool OpenAlDevice::lost() const {
  return state_->lost;
}

void OpenAlDevice::declareLost(const std::string& why) {
  std::lock_guard<std::mutex> g(state_->lock);
  if (state_->lost) return;
  for (OpenAlVoice* v : state_->voices) v->goSilent();
  state_->lost = true;
  state_->say(why + "; the game goes on without sound");
}

void OpenAlDevice::setClock(Clock clock) {
  state_->clock = std::move(clock);
}

double OpenAlDevice::rawPosition(const engine::AudioVoice& voice) {
  return static_cast<const OpenAlVoice&>(voice).heardNow();
}

}  // namespace audio
