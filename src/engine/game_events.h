#pragma once
// What happens in the game, as named events with a few fields, for whoever listens: the
// simulator's event stream, tests, tools. Game code reports; nothing in the game reads them back.
// The World owns one stream (World::events()); with no listener a report costs one branch.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

namespace event {

struct Null {};
using Value = std::variant<Null, bool, std::int64_t, double, std::string, std::vector<double>>;
using Fields = std::vector<std::pair<std::string, Value>>;

// The double that prints as the shortest text of `v`: a float the game holds reads back as
// 0.16935484, not as the 0.16935484111309052 of its exact double value.
double asWritten(float v);

// Field values from the game's own types.
inline Value integer(std::int64_t v) {
  return v;
}
inline Value real(float v) {
  return asWritten(v);
}
inline Value text(std::string v) {
  return v;
}
Value reals(const std::vector<float>& values);

}  // namespace event

class GameEvents {
 public:
  using Listener = std::function<void(const std::string& event, const event::Fields& fields)>;

  // One listener at a time (the driver's); empty to stop listening.
  void setListener(Listener listener) { listener_ = std::move(listener); }
  bool listening() const { return static_cast<bool>(listener_); }
  void report(const std::string& name, const event::Fields& fields = {}) const {
    if (listener_) listener_(name, fields);
  }

 private:
  Listener listener_;
};

}  // namespace engine
