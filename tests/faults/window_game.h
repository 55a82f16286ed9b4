#pragma once
// The game as the window runs it, without a screen or a sound card: a game session on a hidden
// window's frame loop (the window's own, WindowLoop, drawing nothing; SDL's offscreen driver,
// events pushed through SDL's queue), its sound on an
// OpenAL loopback device behind the window's pausable device, the perfect bot playing the short
// song (from the run scene, or from another with a script of taps). The test decides how long each
// real frame is and whether the sound card plays on through it; the frame clock, the song clock and
// the mixer all follow that one made-up clock, so a run repeats exactly.

#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/input_script.h"
#include "app/window_loop.h"
#include "audio/openal_device.h"
#include "catalogue/song.h"
#include "platform/hidden_window_fixture.h"
#include "platform/pausable_audio_device.h"
#include "platform/window.h"
#include "platform/window_events.h"
#include "run/run_scene.h"
#include "run_audit.h"

namespace faults {

// What the short song sounds like: a quiet hum; silence but for a short loud burst starting on
// each beat; or a tone at full scale all through, as loud as a file can be.
enum class SongSound { Hum, Bursts, FullScale };

// A song of 40 beats over half a minute of sound: two fevers, the first with its freeze.
std::shared_ptr<DataSong> shortSong(SongSound sound = SongSound::Hum);
// Its beats' times in the song, seconds.
std::vector<double> shortSongBeats();

// Output frames where a burst of the Bursts song starts: loud after at least 0.1 s of quiet.
std::vector<std::int64_t> burstStarts(const std::vector<std::int16_t>& heard);

struct WindowGameOptions {
  SongSound sound = SongSound::Hum;
  int audioOffsetMs = 0;  // the calibrated offset in the progress store when the run starts
  std::optional<SyncRule> sync = {};  // the sync rule stored first; none: the store's default
  bool keepSound = false;             // keep what the mixer renders (sound())
  int scene = scenes::kRunScene;      // where the game starts (the bot taps to play in each scene)
  std::deque<pulserun::ScriptedAction> script = {};  // input, as `pulserun sim --input` plays it
};

class WindowGame {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kRate = 44100;

  explicit WindowGame(platform::Window& window, WindowGameOptions options = {});
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  // One real frame of `seconds`. The sound card plays through it, unless `mixerStops` (a debugger
  // stop halts the mixer's thread with the game's).
  void frame(double seconds, bool mixerStops = false);
  // Frames of 1/60 s until `done`; false if `limit` seconds of game time passed first.
  bool playUntil(const std::function<bool()>& done, double limit = 300.0);
  // Plays on until a second after the result panel opened, then reads the stream back.
  Events finish();

  // The song's position as the run hears it; 0 outside a run.
  double songTime() const;
  // The furthest the song's position went back from one frame to the next, from the run's start
  // to its win (a run without deaths never seeks back).
  double songStepBack() const { return stepBack_; }
  Events events() const;
  engine::World& world() { return session_->world(); }
  platform::WindowEvents& windowEvents() { return *windowEvents_; }
  audio::OpenAlDevice& sound() { return *openAl_; }
  platform::PausableAudioDevice& pausable() { return *pausable_; }
  const std::vector<std::string>& messages() const { return messages_; }
  // With keepSound: the mixer's output so far, left channel, one sample per output frame.
  const std::vector<std::int16_t>& heard() const { return heard_; }
  // With keepSound: how many output frames had been mixed when the game's frame `frameCount`
  // (as the event stream counts them) was drawn; -1 when that frame was not seen.
  std::int64_t heardAtFrame(std::int64_t frameCount) const;
  nlohmann::json summary() const { return summary_; }

 private:
  void renderSound();

  pulserun::GameOptions options_;
  std::ostringstream events_;
  std::unique_ptr<pulserun::GameSession> session_;
  audio::OpenAlDevice* openAl_ = nullptr;
  platform::PausableAudioDevice* pausable_ = nullptr;
  std::unique_ptr<platform::WindowEvents> windowEvents_;
  std::unique_ptr<pulserun::WindowLoop> loop_;
  std::vector<std::string> messages_;
  nlohmann::json summary_;
  double now_ = 1000.0;     // the made-up steady clock, seconds
  double soundFrom_ = 0.0;  // the steady time the mixer has rendered up to
  double skipped_ = 0.0;    // steady time the mixer did not run (stopped with the game)
  std::int64_t rendered_ = 0;
  bool keepSound_ = false;
  std::vector<std::int16_t> heard_;
  std::vector<std::pair<std::int64_t, std::int64_t>> frameSound_;  // frame count, frames mixed
  double lastSongTime_ = -1.0;
  double stepBack_ = 0.0;
};

// A test with a hidden window for the game to run on, skipped where OpenAL has no loopback.
class WindowFaultTest : public HiddenWindowTest {
 protected:
  void SetUp() override;
};

}  // namespace faults
