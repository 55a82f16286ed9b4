#pragma once
// Work handed to the main thread from other threads (the ad network raises its events on a thread
// of its own). The World runs the queued work at the start of each frame, in the order posted.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }
  // Runs everything posted so far; work posted meanwhile waits for the next call.
  void drain() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(mutex_);
      now.swap(pending_);
    }
    for (auto& w : now) w();
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
