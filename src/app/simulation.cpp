#include "app/simulation.h"

#include <algorithm>

namespace pulserun {

Simulation::Simulation(const SimOptions& options, std::ostream* events)
    : options_(options), session_(options, events) {}

SimResult Simulation::run(std::shared_ptr<DataSong> songs, engine::SettingsStore* store,
                          std::deque<ScriptedAction> script, DeploymentSettings deployment,
                          std::ostream* analytics) {
  session_.start(std::move(songs), store, std::move(script), std::move(deployment), analytics);
  engine::World& world = session_.world();

  std::size_t nextHitch = 0;
  auto hitches = options_.hitches;
  std::sort(hitches.begin(), hitches.end());
  bool reachedLimit = false;
  while (true) {
    if (session_.quitRequested()) {
      session_.stream().write("quit");
      break;
    }
    const double now = world.time().time();
    if (options_.until && now + 1e-9 >= *options_.until) break;
    // A second more after the result lets the result panel award and store its stars.
    const std::optional<double> settledAt = session_.resultSettledAt();
    if (!options_.until && settledAt && now + 1e-9 >= *settledAt) break;
    // The limit also counts real game time, which goes on while the game stands still: a run
    // paused and never resumed stops there, with or without --until.
    const double real = world.time().unscaledTime();
    const double cap = options_.until ? *options_.until + options_.limit : options_.limit;
    if ((!options_.until && now + 1e-9 >= options_.limit) || real + 1e-9 >= cap) {
      reachedLimit = true;
      session_.stream().write("limit", nlohmann::ordered_json{{"seconds", options_.limit}});
      break;
    }
    // A long frame, a hitch's or a long --step's, is planned into steps as a window's is.
    const bool hitchDue = nextHitch < hitches.size() && now + 1e-9 >= hitches[nextHitch].first;
    const double frameSeconds = hitchDue ? hitches[nextHitch++].second : options_.step;
    session_.advance(engine::planSteps(frameSeconds));
  }
  session_.stopListening();
  return SimResult{session_.summary(), reachedLimit, session_.unplayedLine()};
}

}  // namespace pulserun
