#pragma once
// What the event stream says about a run, for the fault tests: the check that no arrival was
// skipped or judged twice, the run's judgements in order, and its result.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace faults {

using Events = std::vector<nlohmann::json>;

// No skipped arrival: every beat group the runner reaches is reported once, in order, from the
// first beat to the last. The arrivals count 1, 2, 3, ...; a fever that skips the beat after it
// starts moves the count on by one (its `idbit` is the skipped beat), and may take one beat off
// the song's end (its `totalBeat`); a won run's last arrival is the song's last beat. Between two
// arrivals at most one item is collected: a group's item is judged once.
inline testing::AssertionResult noSkippedArrival(const Events& events) {
  int next = 1;
  int total = -1;
  int items = 0;
  int arrivals = 0;
  bool won = false;
  for (const nlohmann::json& e : events) {
    const std::string name = e.value("event", "");
    const std::string at = " at t=" + std::to_string(e.value("t", 0.0));
    if (name == "track" && total < 0) total = e["totalBeat"];
    if (name == "fever_start") {
      const int skipped = e["idbit"];
      if (skipped != next && skipped != next - 1)
        return testing::AssertionFailure() << "a fever started at beat " << skipped << " when beat "
                                           << next << " was next" << at;
      next = skipped + 1;
      total = e["totalBeat"];
    }
    if (name == "item" && ++items > 1)
      return testing::AssertionFailure() << "a second item before arrival " << next << at;
    if (name == "arrival") {
      const int idbit = e["idbit"];
      if (idbit != next)
        return testing::AssertionFailure()
               << "arrival " << idbit << " came when arrival " << next << " was due" << at;
      ++next;
      ++arrivals;
      items = 0;
    }
    if (name == "win") {
      won = true;
      if (next - 1 != total)
        return testing::AssertionFailure()
               << "won after arrival " << next - 1 << " of " << total << at;
    }
  }
  if (arrivals == 0) return testing::AssertionFailure() << "the run reached no beat";
  return testing::AssertionSuccess() << arrivals << " arrivals" << (won ? ", won" : "");
}

// The run's judgements as the stream tells them, one line each: arrivals, items, shields, deaths,
// revivals, fevers and knock-overs, the win or the game over, and the result panel's score and
// stars. Two runs with the same judgements played the same.
inline std::vector<std::string> judgements(const Events& events) {
  std::vector<std::string> out;
  for (const nlohmann::json& e : events) {
    const std::string name = e.value("event", "");
    if (name == "arrival" || name == "death" || name == "fever_start")
      out.push_back(name + " " + std::to_string(e["idbit"].get<int>()));
    else if (name == "item")
      out.push_back(name + " " + e["grade"].get<std::string>() + " " +
                    e["kind"].get<std::string>());
    else if (name == "combo")
      out.push_back(name + " " + std::to_string(e["n"].get<int>()));
    else if (name == "result")
      out.push_back(name + " score " + std::to_string(e["score"].get<int>()) + " stars " +
                    std::to_string(e["rank"].get<int>()));
    else if (name == "shield_used" || name == "fever_end" || name == "win" || name == "gameover" ||
             name == "revival")
      out.push_back(name);
  }
  return out;
}

// The first event called `name` (the nth with `nth`); null when there is none.
inline nlohmann::json firstEvent(const Events& events, const std::string& name, int nth = 1) {
  for (const nlohmann::json& e : events)
    if (e.value("event", "") == name && --nth == 0) return e;
  return nullptr;
}

}  // namespace faults
