#pragma once
// An assembled analytics event as one JSON object, for a JSON-lines log:
//   {"name": "button_click", "value": "btnReplay"}
//   {"name": "song_end", "params": {"name": "Neon Pulse", "level": 1, "unlock": "Ad"}}
// Parameters keep their order; an unlock type is written as its name.

#include <nlohmann/json.hpp>

#include "services/analytics_event.h"

nlohmann::ordered_json analyticsEventJson(const AnalyticsEvent& event);
nlohmann::ordered_json paramValueJson(const ParamValue& value);
