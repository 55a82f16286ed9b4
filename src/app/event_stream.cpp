/*
 * Writes game events as lines of JSON. Events with engine fields are converted value by value and
 * then take the same path as those with JSON fields.
 */
#include "app/event_stream.h"

#include "engine/world.h"

namespace pulserun {

nlohmann::ordered_json EventStream::toJson(const engine::event::Value& value) {
  return std::visit(
      [](const auto& value) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, engine::event::Null>)
          return nullptr;
        else
          return value;
      },
      value);
}

void EventStream::write(const std::string& event, const nlohmann::ordered_json& fields) {
  if (!out_) return;
  // Keeps keys in insertion order, so "t", "frame" and "event" come first. A field with one of
  // these names would replace its value.
  nlohmann::ordered_json line;
  // Simulated time rounded to the microsecond, so streams compare across builds.
  line["t"] = std::round(world_.time().time() * 1e6) / 1e6;
  line["frame"] = world_.time().frameCount();
  line["event"] = event;
  // The default argument is JSON null, not an object, and adds no fields.
  if (fields.is_object())
    for (auto& [key, value] : fields.items()) line[key] = value;
  *out_ << line.dump() << "\n";
}

void EventStream::write(const std::string& event, const engine::event::Fields& fields) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (auto& [key, value] : fields) object[key] = toJson(value);
  write(event, object);
}

}  // namespace pulserun
