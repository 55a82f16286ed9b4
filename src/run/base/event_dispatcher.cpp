#include "run/base/event_dispatcher.h"

#include "engine/world.h"

namespace Observer {

EventDispatcher* EventDispatcher::s_instance = nullptr;

EventDispatcher& EventDispatcher::Instance() {
  if (!s_instance) {
    engine::World& world = *engine::World::current();
    auto& bus = world.createObject("Singleton - EventDispatcher").addComponent<EventDispatcher>();
    // Its creation step registers it; inside a scene build that step comes later, so register
    // here too (the creation step then finds itself registered).
    if (!s_instance) s_instance = &bus;
  }
  return *s_instance;
}

void EventDispatcher::onCreate() {
  if (s_instance && s_instance != this) {
    world().destroy(object());  // a duplicate: the registered bus stays as it is
    return;
  }
  s_instance = this;
}

void EventDispatcher::onDestroy() {
  if (s_instance != this) return;
  ClearAllListener();
  s_instance = nullptr;
}

void EventDispatcher::RegisterListener(EventID eventID, Callback callback) {
  auto it = _listeners.find(eventID);
  auto list =
      it == _listeners.end() ? std::make_shared<List>() : std::make_shared<List>(*it->second);
  list->push_back(std::move(callback));
  _listeners[eventID] = std::move(list);
}

void EventDispatcher::PostEvent(EventID eventID, const EventParam& param) {
  auto it = _listeners.find(eventID);
  if (it == _listeners.end()) return;
  if (it->second->empty()) {
    _listeners.erase(it);
    return;
  }
  std::shared_ptr<const List> now = it->second;  // the list as it is when the post begins
  for (const Callback& cb : *now)
    if (cb.fn) cb.fn(param);
}

void EventDispatcher::RemoveListener(EventID eventID, const Callback& callback) {
  auto it = _listeners.find(eventID);
  if (it == _listeners.end()) return;
  const List& old = *it->second;
  for (std::size_t i = old.size(); i-- > 0;) {
    if (!old[i].sameAs(callback)) continue;
    auto list = std::make_shared<List>(old);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    it->second = std::move(list);  // the entry stays, even when empty
    return;
  }
}

void EventDispatcher::ClearAllListener() {
  _listeners.clear();
}

std::size_t EventDispatcher::listenerCount(EventID eventID) const {
  auto it = _listeners.find(eventID);
  return it == _listeners.end() ? 0 : it->second->size();
}

}  // namespace Observer

void EventDispatcherExtension::RegisterListener(const engine::Component&, EventID eventID,
                                                Observer::Callback callback) {
  Observer::EventDispatcher::Instance().RegisterListener(eventID, std::move(callback));
}

void EventDispatcherExtension::PostEvent(const engine::Component&, EventID eventID,
                                         const Observer::EventParam& param) {
  Observer::EventDispatcher::Instance().PostEvent(eventID, param);
}

void EventDispatcherExtension::PostEvent(const engine::Component&, EventID eventID) {
  Observer::EventDispatcher::Instance().PostEvent(eventID, {});
}
