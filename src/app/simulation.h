#pragma once
// One headless run of the game: a World stepped in fixed steps from a scene, fed by a bot and/or
// an input script, with its event stream. `pulserun sim`, the benchmark and the tests use it.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/event_stream.h"
#include "catalogue/song.h"
#include "engine/platform_services.h"
#include "engine/ui_events.h"
#include "engine/world.h"
#include "platform/input_script.h"
#include "services/deployment_settings.h"
#include "services/local_ad_mode.h"
#include "services/local_ad_network.h"

namespace pulserun {

struct SimOptions {
  // Without --until a run that has not ended by this much simulated time stops there, and the
  // command says so and fails: nothing headless waits that long for a reason.
  static constexpr double kDefaultLimit = 3600.0;

  int scene = 0;
  std::optional<int> song;
  std::filesystem::path catalogue;
  std::filesystem::path dataDir;
  std::uint64_t seed = 1;
  double step = 1.0 / 60.0;
  std::optional<double> until;  // stop here instead, with no limit
  double limit = kDefaultLimit;
  std::vector<std::pair<double, double>> hitches;  // (time, real frame length)
  Autoplay autoplay = Autoplay::None;
  bool bot = false;  // --autoplay given: a bot plays, and taps to play
  std::filesystem::path input;
  std::string events;
  LocalAdMode ads = LocalAdMode::Fill;
  std::filesystem::path deployment;
  std::filesystem::path analyticsLog;
};

struct SimResult {
  nlohmann::ordered_json summary;   // song, seed, frames, seconds, score, result, ...
  bool reachedLimit = false;        // stopped at the limit without a result (not with --until)
  std::optional<int> unplayedLine;  // the first script line still waiting when the run stopped
};

// The platform as the simulator sees it: requests are recorded, and a web page opened shows in
// the event stream.
class SimPlatform : public engine::RecordingPlatformServices {
 public:
  explicit SimPlatform(EventStream& stream) : stream_(stream) {}
  bool openUrl(const std::string& url) override;

 private:
  EventStream& stream_;
};

class Simulation {
 public:
  Simulation(const SimOptions& options, std::ostream* events);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Runs until a second after the first result panel opens (or --until, or the application
  // quits). `store` may be null: a fresh store in memory. `analytics` may be null.
  SimResult run(std::shared_ptr<DataSong> songs, engine::SettingsStore* store,
                std::deque<platform::ScriptedAction> script, DeploymentSettings deployment = {},
                std::ostream* analytics = nullptr);

  engine::World& world() { return world_; }

 private:
  void listen(std::ostream* analytics);
  void feedInput();
  std::optional<engine::Touch> playScript(double now, bool adOnScreen);
  engine::Touch scriptedTouch(const platform::ScriptedAction& a);
  void scriptedKey(const platform::ScriptedAction& a);
  bool scriptedClick(const platform::ScriptedAction& a, bool adOnScreen);  // false: not yet
  void botTapsToPlay(double now);
  std::vector<engine::Touch> touchesThisFrame(std::optional<engine::Touch> scripted);
  nlohmann::ordered_json summary();

  const SimOptions& o_;
  engine::World world_;
  EventStream stream_;
  SimPlatform platform_;
  AutoplayBot bot_;
  std::shared_ptr<LocalAdNetwork> ads_;
  std::deque<platform::ScriptedAction> script_;
  engine::PointerDispatcher* pointer_ = nullptr;  // the active scene's, found at its load
  bool botTapped_ = false;                        // the bot has tapped to play in this scene
  bool scriptFinger_ = false;
  engine::Touch lastScripted_;
  bool done_ = false;
  std::optional<double> stopAt_;
  double sceneLoadedAt_ = 0.0;
  std::string result_;
  int arrivals_ = 0;
  int deaths_ = 0;
};

}  // namespace pulserun
