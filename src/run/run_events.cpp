/*
 * Keeps the one listener in a function-local static, made on first use, and calls it synchronously
 * from each report.
 */
#include "run/run_events.h"

namespace run_events {

namespace {
Listener& current() {
  static Listener listener;
  return listener;
}
}  // namespace

void setListener(Listener listener) {
  current() = std::move(listener);
}

bool listening() {
  return static_cast<bool>(current());
}

void report(const std::string& event, Fields fields) {
  if (current()) current()(event, fields);
}

}  // namespace run_events
