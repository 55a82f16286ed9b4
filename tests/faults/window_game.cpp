/*
 * Plays a whole game session on a clock that moves only when a test asks for a frame, with sound
 * mixed on demand. The sound device, the loop's frame clock and its pacer all read now_. frame()
 * advances it, mixes the sound due by then and plays one loop frame; playUntil() repeats that, and
 * finish() uses playUntil() to reach the result before it stores the summary. The session writes
 * its events to one text stream, which events() parses back. The songs are synthesised WAV files,
 * and burstStarts() finds their bursts again in the mixed output.
 */
#include "window_game.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "app/game_setup.h"
#include "catalogue/player_prefs_controller.h"
#include "run/controller/control_main.h"
#include "run/current_run.h"
#include "run/run_scene.h"
#include "run/track/control_music.h"
#include "services/deployment_settings.h"
#include "support/temp_folder.h"

namespace faults {

namespace fs = std::filesystem;

std::vector<double> shortSongBeats() {
  // 40 beats, the gaps varying a little as a song's do.
  std::vector<double> beats;
  double t = 2.0;
  for (int i = 0; i < 40; ++i) {
    beats.push_back(t);
    // Every fourth gap is the long one: 2.0, 2.55, 3.1, 3.65, then 4.45. The last beat falls at
    // 25.7 s, inside the 30 s of sound.
    t += i % 4 == 3 ? 0.8 : 0.55;
  }
  return beats;
}

namespace {

std::shared_ptr<DataSong> makeShortSong(SongSound sound) {
  // Static because the clips keep only a path: the folder has to last as long as the songs that
  // shortSong() holds.
  static test_support::TempFolder folder("pulserun-faults");
  const double seconds = 30.0;
  const auto frames = static_cast<sf_count_t>(seconds * WindowGame::kRate);
  // Interleaved stereo, two samples a frame, zeroed at the start; the Bursts song relies on those
  // zeros for its silence.
  std::vector<short> samples(static_cast<std::size_t>(frames * 2));
  const std::vector<double> beats = shortSongBeats();
  auto put = [&](sf_count_t f, double v) {
    samples[static_cast<std::size_t>(f * 2)] = samples[static_cast<std::size_t>(f * 2 + 1)] =
        static_cast<short>(v);
  };
  if (sound == SongSound::Hum) {
    for (sf_count_t f = 0; f < frames; ++f)
      put(f, 300.0 * std::sin(static_cast<double>(f) * 0.05));  // a quiet hum
  } else if (sound == SongSound::FullScale) {
    for (sf_count_t f = 0; f < frames; ++f)
      put(f, 32767.0 * std::sin(static_cast<double>(f) * 2.0 * std::numbers::pi * 220.0 /
                                WindowGame::kRate));
  } else {
    // Silence, and on each beat 20 ms of a loud tone whose first sample is already at its peak.
    for (double b : beats) {
      // The beat at 2.0 s starts at frame 88200 and sounds for 882 frames. A cosine starts at its
      // peak, so the first frame already passes the threshold in burstStarts().
      const auto start = static_cast<sf_count_t>(std::llround(b * WindowGame::kRate));
      for (sf_count_t f = start; f < std::min(frames, start + WindowGame::kRate / 50); ++f)
        put(f, 20000.0 * std::cos(static_cast<double>(f - start) * 2.0 * std::numbers::pi * 1000.0 /
                                  WindowGame::kRate));
    }
  }
  // In the order of SongSound, whose value is the index; shortSong() relies on the same order.
  const char* names[] = {"short", "clicks", "loud"};
  const std::string name = names[static_cast<int>(sound)];
  const fs::path path = folder / (name + ".wav");
  SF_INFO info{};
  info.samplerate = WindowGame::kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_TRUE(file) << sf_strerror(nullptr);
  sf_writef_short(file, samples.data(), frames);
  sf_close(file);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->path = path.string();
  clip->sampleRate = WindowGame::kRate;
  clip->channels = 2;
  clip->frames = frames;
  clip->length = seconds;

  Song song;
  song.s_Name = "Short";
  song.distanceBeat = 0.3f;
  song.distanceBeatNew = 0.3f;
  for (std::size_t i = 0; i < beats.size(); ++i)
    song.s_TimeBeat += (i ? "#" : "") + std::to_string(beats[i]);
  song.audio = clip;
  auto data = std::make_shared<DataSong>();
  data->songs.push_back(song);
  return data;
}

}  // namespace

// The first call builds all three songs, and later calls share the same objects, so a change made
// to one through the pointer shows in later games.
std::shared_ptr<DataSong> shortSong(SongSound sound) {
  static const std::shared_ptr<DataSong> songs[] = {makeShortSong(SongSound::Hum),
                                                    makeShortSong(SongSound::Bursts),
                                                    makeShortSong(SongSound::FullScale)};
  return songs[static_cast<int>(sound)];
}

std::vector<std::int64_t> burstStarts(const std::vector<std::int16_t>& heard) {
  std::vector<std::int64_t> starts;
  // Starts at a full second of quiet so that a burst on the very first frame counts. The 4410
  // quiet frames asked for below keep a tone's own zero crossings, a sample or two under the
  // threshold, from counting as new bursts.
  std::int64_t quiet = WindowGame::kRate;
  for (std::size_t i = 0; i < heard.size(); ++i) {
    if (std::abs(static_cast<int>(heard[i])) > 2000) {
      if (quiet >= WindowGame::kRate / 10) starts.push_back(static_cast<std::int64_t>(i));
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return starts;
}

WindowGame::WindowGame(platform::Window& window, WindowGameOptions options)
    : keepSound_(options.keepSound) {
  options_.scene = options.scene;
  options_.song = 0;
  options_.autoplay = pulserun::Autoplay::Perfect;
  options_.bot = true;
  options_.sync = options.sync;
  session_ = std::make_unique<pulserun::GameSession>(
      options_, &events_, pulserun::AdTiming{.steadyClock = false, .closeAtEnd = false});

  std::string error;
  auto device = audio::OpenAlDevice::openLoopback(
      kRate, [this](const std::string& line) { messages_.push_back(line); }, error);
  EXPECT_TRUE(device) << error;
  // Both raw pointers are taken before the move hands ownership on; they are valid only while the
  // world keeps the device.
  openAl_ = device.get();
  openAl_->setClock([this] { return now_; });
  auto pausable = std::make_unique<platform::PausableAudioDevice>(std::move(device));
  pausable_ = pausable.get();
  world().setAudioDevice(std::move(pausable));

  windowEvents_ = std::make_unique<platform::WindowEvents>(window);
  platform::FrameClock clock([this] { return now_; });
  world().screen() = window.drawableSize();
  DeploymentLoad deployment = loadDeploymentSettings(pulserun::defaultDeploymentPath());
  EXPECT_TRUE(deployment.ok) << deployment.error;
  PlayerPrefsController::setAudioOffsetMs(options.audioOffsetMs);
  session_->start(shortSong(options.sound), nullptr, std::move(options.script),
                  deployment.settings);
  // The pacer's wait does nothing, so frames follow each other without real delay.
  loop_ = std::make_unique<pulserun::WindowLoop>(
      pulserun::WindowLoop::Parts{.window = window,
                                  .renderer = nullptr,
                                  .events = *windowEvents_,
                                  .session = *session_,
                                  .sound = {.device = openAl_, .pausable = pausable_},
                                  .recorder = nullptr},
      std::move(clock), platform::FramePacer([this] { return now_; }, [](double) {}));
  soundFrom_ = now_;
}

WindowGame::~WindowGame() {
  // The loop goes before the window events and the session it refers to. The session is reset here
  // because messages_, which the device's callback writes to, is declared after it and would
  // otherwise be destroyed first.
  session_->stopListening();
  loop_.reset();
  windowEvents_.reset();
  session_.reset();
}

void WindowGame::renderSound() {
  // Counted from the total time, so rounding does not add up over frames. A 2 s frame owes 88200
  // output frames: 86 blocks of 1024 and one of 136.
  const auto due = static_cast<std::int64_t>(std::llround((now_ - soundFrom_ - skipped_) * kRate));
  std::vector<std::int16_t> block(2048);
  while (rendered_ < due) {
    const int n = static_cast<int>(std::min<std::int64_t>(1024, due - rendered_));
    openAl_->renderLoopback(block.data(), n);
    rendered_ += n;
    if (keepSound_)
      for (int i = 0; i < n; ++i) heard_.push_back(block[static_cast<std::size_t>(i) * 2]);
  }
}

void WindowGame::frame(double seconds, bool mixerStops) {
  now_ += seconds;
  if (mixerStops)
    skipped_ += seconds;
  else
    renderSound();
  loop_->playFrame();
  if (keepSound_) frameSound_.emplace_back(world().time().frameCount(), rendered_);
  const RunParts* run = currentRun(world());
  if (run && run->controller.state().moving && !run->controller.state().won) {
    const double t = songTime();
    // Going from 10.00 to 9.98 records 0.02; a step forward is negative and leaves the maximum
    // alone. A negative lastSongTime_ means there is no earlier reading.
    if (lastSongTime_ >= 0.0) stepBack_ = std::max(stepBack_, lastSongTime_ - t);
    lastSongTime_ = t;
  }
}

bool WindowGame::playUntil(const std::function<bool()>& done, double limit) {
  const double end = world().time().unscaledTime() + limit;
  while (!done()) {
    // The condition is tested first, so no frame is played if it already holds.
    if (world().time().unscaledTime() >= end) return false;
    frame(kFrame);
  }
  return true;
}

Events WindowGame::finish() {
  const bool ended = playUntil([this] {
    auto at = session_->resultSettledAt();
    return at && world().time().time() >= *at;
  });
  EXPECT_TRUE(ended) << "the run never reached its result";
  session_->stopListening();
  summary_ = session_->summary();
  // Holds every event since the session began, not just those since this call.
  return events();
}

Events WindowGame::events() const {
  Events out;
  std::istringstream in(events_.str());
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

std::int64_t WindowGame::heardAtFrame(std::int64_t frameCount) const {
  // The first match wins if several calls ended on the same frame count.
  for (const auto& [frame, mixed] : frameSound_)
    if (frame == frameCount) return mixed;
  return -1;
}

double WindowGame::songTime() const {
  const RunParts* run = currentRun(session_->world());
  return run ? run->beatTrack.songTime() : 0.0;
}

void WindowFaultTest::SetUp() {
  std::string error;
  // Opens a device only to probe for loopback and drops it at once. A skip returns from this
  // function alone, so a derived SetUp() must check IsSkipped() before using the window.
  if (!audio::OpenAlDevice::openLoopback(WindowGame::kRate, {}, error)) GTEST_SKIP() << error;
  HiddenWindowTest::SetUp();
}

}  // namespace faults
