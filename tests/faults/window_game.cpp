#include "window_game.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/game_frame.h"
#include "app/game_setup.h"
#include "run/control_main.h"
#include "scenes/run_scene.h"
#include "services/deployment_settings.h"
#include "support/temp_folder.h"
#include "track/control_music.h"

namespace faults {

namespace fs = std::filesystem;

std::shared_ptr<DataSong> shortSong() {
  static test_support::TempFolder folder("pulserun-faults");
  static std::shared_ptr<DataSong> songs = [] {
    // A quiet hum long enough for the beats and the win after them.
    const fs::path path = folder / "short.wav";
    const double seconds = 30.0;
    const auto frames = static_cast<sf_count_t>(seconds * WindowGame::kRate);
    std::vector<short> samples(static_cast<std::size_t>(frames * 2));
    for (sf_count_t f = 0; f < frames; ++f)
      samples[static_cast<std::size_t>(f * 2)] = samples[static_cast<std::size_t>(f * 2 + 1)] =
          static_cast<short>(300.0 * std::sin(f * 0.05));
    SF_INFO info{};
    info.samplerate = WindowGame::kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_TRUE(file) << sf_strerror(nullptr);
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "short";
    clip->path = path.string();
    clip->sampleRate = WindowGame::kRate;
    clip->channels = 2;
    clip->frames = frames;
    clip->length = seconds;

    Song song;
    song.s_Name = "Short";
    song.distanceBeat = 0.3f;
    song.distanceBeatNew = 0.3f;
    // 40 beats, the gaps varying a little as a song's do.
    double t = 2.0;
    for (int i = 0; i < 40; ++i) {
      song.s_TimeBeat += (i ? "#" : "") + std::to_string(t);
      t += i % 4 == 3 ? 0.8 : 0.55;
    }
    song.audio = clip;
    auto data = std::make_shared<DataSong>();
    data->songs.push_back(song);
    return data;
  }();
  return songs;
}

WindowGame::WindowGame(platform::Window& window) {
  options_.scene = scenes::kRunScene;
  options_.song = 0;
  options_.autoplay = pulserun::Autoplay::Perfect;
  options_.bot = true;
  session_ = std::make_unique<pulserun::GameSession>(
      options_, &events_, pulserun::AdTiming{.steadyClock = false, .closeAtEnd = false});

  std::string error;
  auto device = audio::OpenAlDevice::openLoopback(
      kRate, [this](const std::string& line) { messages_.push_back(line); }, error);
  EXPECT_TRUE(device) << error;
  openAl_ = device.get();
  openAl_->setClock([this] { return now_; });
  auto pausable = std::make_unique<platform::PausableAudioDevice>(std::move(device));
  pausable_ = pausable.get();
  world().setAudioDevice(std::move(pausable));

  loop_ = std::make_unique<platform::MainLoop>(
      window, platform::FrameClock([this] { return now_; }),
      platform::FramePacer([this] { return now_; }, [](double) {}));
  world().screen() = window.drawableSize();
  DeploymentLoad deployment = loadDeploymentSettings(pulserun::defaultDeploymentPath());
  EXPECT_TRUE(deployment.ok) << deployment.error;
  session_->start(shortSong(), nullptr, {}, deployment.settings);
  game_ = pulserun::loopGame(world(), pausable_);
  soundFrom_ = now_;
}

WindowGame::~WindowGame() {
  session_->stopListening();
  loop_.reset();
  session_.reset();
}

void WindowGame::renderSound() {
  const auto due = static_cast<std::int64_t>(std::llround((now_ - soundFrom_ - skipped_) * kRate));
  std::vector<std::int16_t> block(2048);
  while (rendered_ < due) {
    const int n = static_cast<int>(std::min<std::int64_t>(1024, due - rendered_));
    openAl_->renderLoopback(block.data(), n);
    rendered_ += n;
  }
}

void WindowGame::frame(double seconds, bool mixerStops) {
  now_ += seconds;
  if (mixerStops)
    skipped_ += seconds;
  else
    renderSound();
  loop_->frame(game_);
  if (ControlMain::ins && ControlMain::ins->startPos && !ControlMain::ins->win) {
    const double t = songTime();
    if (lastSongTime_ >= 0.0) stepBack_ = std::max(stepBack_, lastSongTime_ - t);
    lastSongTime_ = t;
  }
}

bool WindowGame::playUntil(const std::function<bool()>& done, double limit) {
  const double end = world().time().unscaledTime() + limit;
  while (!done()) {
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
  return events();
}

Events WindowGame::events() const {
  Events out;
  std::istringstream in(events_.str());
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

double WindowGame::songTime() const {
  return ControlMusic::ins ? ControlMusic::ins->songTime() : 0.0;
}

void WindowFaultTest::SetUp() {
  std::string error;
  if (!audio::OpenAlDevice::openLoopback(WindowGame::kRate, {}, error)) GTEST_SKIP() << error;
  HiddenWindowTest::SetUp();
}

}  // namespace faults
