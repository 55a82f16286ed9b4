#pragma once
// The simulator's event stream: one JSON object per line, each with the simulated time "t", the
// frame number "frame" and the "event" name, then the event's own fields.

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/game_events.h"

namespace engine {
class World;
}

namespace pulserun {

class EventStream {
 public:
  EventStream(std::ostream* out, const engine::World& world) : out_(out), world_(world) {}

  void write(const std::string& event, const nlohmann::ordered_json& fields = {});
  void write(const std::string& event, const engine::event::Fields& fields);
  bool enabled() const { return out_ != nullptr; }

  static nlohmann::ordered_json toJson(const engine::event::Value& value);

 private:
  std::ostream* out_;
  const engine::World& world_;
};

}  // namespace pulserun
