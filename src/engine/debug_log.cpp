/*
 * Stores log lines in order and passes each new one to the registered observers.
 */
#include "engine/debug_log.h"

#include <algorithm>

namespace engine {

void DebugLog::write(std::string line) {
  lines_.push_back(std::move(line));
  // Observers may add or remove observers; call a copy.
  auto observers = observers_;
  for (auto& [id, fn] : observers) fn(lines_.back());
}

bool DebugLog::contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int DebugLog::addObserver(Observer observer) {
  // The entry takes the current number before the counter moves on, so ids start at 1 and removal
  // does not free them for reuse.
  observers_.emplace_back(nextObserver_, std::move(observer));
  return nextObserver_++;
}

void DebugLog::removeObserver(int id) {
  std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

}  // namespace engine
