#pragma once
// One `pulserun sim` run in the test's process, with its summary line and its whole event stream
// read back, and the look-ups the simulator's tests make on the stream.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim_command.h"

namespace test_support {

struct SimRun {
  int status = 0;
  nlohmann::json summary;
  std::vector<nlohmann::json> events;
  std::string err;

  std::vector<nlohmann::json> named(const std::string& name) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& e : events)
      if (e["event"] == name) found.push_back(e);
    return found;
  }
  // Whether some `name` event has every one of `fields`.
  bool has(const std::string& name, const nlohmann::json& fields) const {
    for (const nlohmann::json& e : named(name)) {
      bool all = true;
      for (auto& [k, v] : fields.items()) all = all && e.contains(k) && e[k] == v;
      if (all) return true;
    }
    return false;
  }
  std::vector<int> scenes() const {
    std::vector<int> s;
    for (const nlohmann::json& e : named("scene")) s.push_back(e["index"]);
    return s;
  }
};

// Runs the simulator with `args`, its event stream written to `eventsFile`.
inline SimRun runSim(std::vector<std::string> args, const std::filesystem::path& eventsFile) {
  SimRun r;
  args.insert(args.end(), {"--events", eventsFile.string()});
  std::ostringstream out, err;
  r.status = pulserun::simCommand(args, out, err);
  r.err = err.str();
  // A run that stopped unfinished (status 3) still prints its summary.
  if (r.status == 0 || r.status == 3) r.summary = nlohmann::json::parse(out.str());
  std::ifstream in(eventsFile);
  for (std::string line; std::getline(in, line);) r.events.push_back(nlohmann::json::parse(line));
  return r;
}

}  // namespace test_support
