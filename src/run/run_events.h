#pragma once
// What happens in a run, as named events with a few fields, for whoever listens: the simulator's
// event stream, tests, tools. Game code reports; nothing in the game reads them back. With no
// listener a report costs one branch.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace run_events {

struct Null {};
using Value = std::variant<Null, bool, std::int64_t, double, std::string, std::vector<double>>;
using Fields = std::vector<std::pair<std::string, Value>>;
using Listener = std::function<void(const std::string& event, const Fields& fields)>;

// One listener at a time (the simulator's); empty to stop listening.
// Field values from the game's own types.
inline Value integer(std::int64_t v) {
  return v;
}
inline Value real(double v) {
  return v;
}
inline Value text(std::string v) {
  return v;
}

void setListener(Listener listener);
bool listening();
void report(const std::string& event, Fields fields = {});

}  // namespace run_events
