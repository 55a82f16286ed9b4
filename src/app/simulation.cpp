/*
 * Advances a game session until a reason to stop appears, then returns its summary. Each turn
 * tests for a quit, the requested end, a settled result and the limit, in that order, before it
 * advances by a due hitch or by the fixed step.
 */
#include "app/simulation.h"

#include <algorithm>

namespace pulserun {

Simulation::Simulation(const SimOptions& o, std::ostream* events) : o_(o), session_(o, events) {}

SimResult Simulation::run(std::shared_ptr<DataSong> songs, engine::SettingsStore* store,
                          std::deque<platform::ScriptedAction> script,
                          DeploymentSettings deployment, std::ostream* analytics) {
  session_.start(std::move(songs), store, std::move(script), std::move(deployment), analytics);
  engine::World& world = session_.world();

  std::size_t nextHitch = 0;
  // Works on a sorted copy because the options are const and hitches may come in any order; one
  // index then walks through them.
  auto hitches = o_.hitches;
  std::sort(hitches.begin(), hitches.end());
  bool reachedLimit = false;
  while (true) {
    if (session_.quitRequested()) {
      session_.stream().write("quit");
      break;
    }
    double now = world.time().time();
    // Adding up steps such as 1/60 leaves rounding errors, so a clock at 0.9999999999 counts as
    // 1.0 instead of costing one more frame.
    if (o_.until && now + 1e-9 >= *o_.until) break;
    // A second more after the result lets the result panel award and store its stars.
    if (!o_.until && session_.resultSettledAt() && now + 1e-9 >= *session_.resultSettledAt()) break;
    if (!o_.until && now + 1e-9 >= o_.limit) {
      reachedLimit = true;
      session_.stream().write("limit", nlohmann::ordered_json{{"seconds", o_.limit}});
      break;
    }
    // Takes one hitch per turn, so two that are due together become two long frames in a row. A
    // hitch of 12.5:0.2 replaces the first ordinary step that would start at 12.5 s or later.
    if (nextHitch < hitches.size() && now + 1e-9 >= hitches[nextHitch].first) {
      world.advance(hitches[nextHitch++].second);
    } else {
      world.advance(o_.step);  // a long frame is split like a hitch
    }
  }
  session_.stopListening();
  return SimResult{session_.summary(), reachedLimit, session_.unplayedLine()};
}

}  // namespace pulserun
