/*
 * Turns an assembled event into a JSON object, converting each parameter by the type its value
 * holds; the event's `result` is not written.
 */
#include "services/analytics_json.h"

nlohmann::ordered_json paramValueJson(const ParamValue& value) {
  struct ToJson {
    nlohmann::ordered_json operator()(const std::string& text) const { return text; }
    nlohmann::ordered_json operator()(std::int32_t number) const { return number; }
    nlohmann::ordered_json operator()(TypeSong type) const { return typeSongName(type); }
  };
  return std::visit(ToJson{}, value);
}

nlohmann::ordered_json analyticsEventJson(const AnalyticsEvent& event) {
  nlohmann::ordered_json out;
  out["name"] = event.name;
  if (event.value) {
    out["value"] = *event.value;
    return out;
  }
  // An explicit object, so an event without parameters gives {} and not null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const ParamEvent& p : event.params) params[p.paramName] = paramValueJson(p.paramValue);
  out["params"] = std::move(params);
  return out;
}
