#pragma once
// An ads SDK event: callers subscribe one handler per event, and the SDK raises it with the ad
// that sent it and the event's data. The SDK raises its events on a thread of its own, so
// subscribing and raising may happen on different threads; handlers run on the raising thread.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace ads {

class Ad;

template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Ad* sender, const Args& args)>;

  void subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
  }
  AdEvent& operator+=(Handler handler) {
    subscribe(std::move(handler));
    return *this;
  }

  // Calls every handler in the order subscribed; a handler may subscribe further ones, which
  // hear the next raise.
  void raise(const Ad* sender, const Args& args) const {
    std::vector<Handler> now;
    {
      std::lock_guard lock(mutex_);
      now = handlers_;
    }
    for (const Handler& h : now) h(sender, args);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
};

}  // namespace ads
