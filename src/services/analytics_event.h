#pragma once
// An analytics event as the facade assembled it, handed to a sink that records or delivers it.
// A single-value event carries a value and its result; a many-parameter event carries its
// parameters in the order they were given, their names distinct.

#include <optional>
#include <string>
#include <vector>

#include "services/param_event.h"

struct AnalyticsEvent {
  std::string name;
  std::optional<std::string> value;  // set for a single-value event only
  ParamValue result;                 // of a single-value event: "success" from every caller
  std::vector<ParamEvent> params;
};
