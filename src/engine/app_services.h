#pragma once
// The objects that live as long as the application (the music player, the ad service) offer
// themselves to their World here when they are made, and withdraw when they go. Scene builders
// fetch them and hand them to the parts that use them, so no part reaches one through a static
// pointer; one of a kind per World, so a second copy can tell that it is not needed.

#include <typeindex>
#include <unordered_map>

namespace engine {

class AppServices {
 public:
  template <class Service>
  void provide(Service& service) {
    slots_[std::type_index(typeid(Service))] = &service;
  }
  // Only the service that is offered withdraws: a second copy going leaves the first in place.
  template <class Service>
  void withdraw(const Service& service) {
    const auto slot = slots_.find(std::type_index(typeid(Service)));
    if (slot != slots_.end() && slot->second == &service) slots_.erase(slot);
  }
  // The service of that kind, or nullptr when none is offered.
  template <class Service>
  Service* find() const {
    const auto slot = slots_.find(std::type_index(typeid(Service)));
    return slot == slots_.end() ? nullptr : static_cast<Service*>(slot->second);
  }

 private:
  std::unordered_map<std::type_index, void*> slots_;
};

}  // namespace engine
