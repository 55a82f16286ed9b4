#pragma once
// One headless run of the game: a game session advanced in frames of a fixed length from a scene
// (each frame planned into steps as a window's is), fed by a bot and/or an input script, with its
// event stream. `pulserun sim`, the benchmark and the tests use
// it.

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "app/game_options.h"
#include "app/game_session.h"
#include "app/input_script.h"
#include "catalogue/song.h"
#include "engine/settings_store.h"
#include "engine/step_plan.h"
#include "engine/world.h"
#include "services/deployment_settings.h"

namespace pulserun {

struct SimOptions : GameOptions {
  // Without --until a run that has not ended by this much simulated time stops there, and the
  // command says so and fails: nothing headless waits that long for a reason.
  static constexpr double kDefaultLimit = 3600.0;

  double step = engine::kStepSeconds;  // the real length of each frame
  double limit = kDefaultLimit;
  std::vector<std::pair<double, double>> hitches;  // (time, real frame length)
  std::filesystem::path replay;                    // a recorded window session to play again
  bool summaryInWords = false;  // --summary text: the last line is a sentence for a player
};

struct SimResult {
  nlohmann::ordered_json summary;   // song, seed, frames, seconds, score, result, ...
  bool reachedLimit = false;        // stopped at the limit without a result (not with --until)
  std::optional<int> unplayedLine;  // the first script line still waiting when the run stopped
};

class Simulation {
 public:
  Simulation(const SimOptions& options, std::ostream* events);
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Runs until a second after the first result panel opens (or --until, or the application
  // quits). `store` may be null: a fresh store in memory. `analytics` may be null.
  SimResult run(std::shared_ptr<DataSong> songs, engine::SettingsStore* store,
                std::deque<ScriptedAction> script, DeploymentSettings deployment = {},
                std::ostream* analytics = nullptr);

  engine::World& world() { return session_.world(); }

 private:
  const SimOptions& options_;
  GameSession session_;
};

}  // namespace pulserun
