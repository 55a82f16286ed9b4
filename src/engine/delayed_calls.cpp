/*
 * Holds calls until the clock reaches their due time. Cancelling only marks a call; update() skips
 * marked calls, runs the due ones in the order they were scheduled and removes the marked ones at
 * the end.
 */
#include "engine/delayed_calls.h"

#include <algorithm>

#include "engine/frame_time.h"

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void DelayedCalls::schedule(Component* owner, std::string name, double at, double rate,
                            std::function<void()> fn) {
  calls_.push_back(std::make_unique<Call>(Call{owner, std::move(name), at, rate, std::move(fn)}));
}

void DelayedCalls::cancel(const Component* owner, const std::string& name) {
  for (auto& c : calls_)
    if (c->owner == owner && c->name == name) c->cancelled = true;
}

void DelayedCalls::cancelAllOf(const Component* owner) {
  for (auto& c : calls_)
    if (c->owner == owner) c->cancelled = true;
}

bool DelayedCalls::pending(const Component* owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& c) {
    return !c->cancelled && c->owner == owner && c->name == name;
  });
}

std::size_t DelayedCalls::count() const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const auto& c) { return !c->cancelled; }));
}

void DelayedCalls::update(const FrameTime& time) {
  // Calls scheduled by a running call lie beyond this count and wait for the next update.
  std::size_t n = calls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Call* c = calls_[i].get();
    if (c->cancelled || time.time() + kTimeTolerance < c->at) continue;
    // A repeating call's next time builds on its last due time, not on the current time, so late
    // frames add no drift; after a long frame it catches up by one run per update.
    if (c->rate > 0.0)
      c->at += c->rate;
    else
      c->cancelled = true;
    auto fn = c->fn;  // the call may cancel itself
    fn();
  }
  std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
}

}  // namespace engine
