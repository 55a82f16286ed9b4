#pragma once
// Calls of an operation after a delay, once or repeatedly, in scaled time: a time scale of 0 holds
// them. They belong to a component: destroying it (or cancelling by name) drops its calls.
// Deactivating the component's object does not.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class FrameTime;

class DelayedCalls {
 public:
  void schedule(Component* owner, std::string name, double at, double rate,
                std::function<void()> fn);
  void cancel(const Component* owner, const std::string& name);
  void cancelAllOf(const Component* owner);
  bool pending(const Component* owner, const std::string& name) const;
  std::size_t count() const;

  // Runs every call whose time has come; calls scheduled during this run wait for the next.
  void update(const FrameTime& time);

 private:
  struct Call {
    Component* owner;
    std::string name;
    double at;
    double rate;  // <= 0: once
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<std::unique_ptr<Call>> calls_;
};

}  // namespace engine
