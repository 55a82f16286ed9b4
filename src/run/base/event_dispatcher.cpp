/*
 * Keeps one shared, immutable callback list per event: registering and removing swap in an edited
 * copy, and posting walks the list it found.
 */
#include "run/base/event_dispatcher.h"

namespace Observer {

void EventDispatcher::onDestroy() {
  ClearAllListener();
}

void EventDispatcher::RegisterListener(EventID eventID, Callback callback) {
  auto it = listeners_.find(eventID);
  auto list =
      it == listeners_.end() ? std::make_shared<List>() : std::make_shared<List>(*it->second);
  list->push_back(std::move(callback));
  listeners_[eventID] = std::move(list);
}

void EventDispatcher::PostEvent(EventID eventID, const EventParam& param) {
  auto it = listeners_.find(eventID);
  if (it == listeners_.end()) return;
  // A removal can leave an empty list; the next post drops the entry, so `hasEntry` stays true
  // until then.
  if (it->second->empty()) {
    listeners_.erase(it);
    return;
  }
  // This extra reference keeps the list alive if a callback replaces or clears the map's entry.
  std::shared_ptr<const List> now = it->second;  // the list as it is when the post begins
  for (const Callback& cb : *now)
    if (cb.fn) cb.fn(param);
}

void EventDispatcher::RemoveListener(EventID eventID, const Callback& callback) {
  auto it = listeners_.find(eventID);
  if (it == listeners_.end()) return;
  const List& old = *it->second;
  // Searching from the back removes the latest duplicate only: A, B, A becomes A, B.
  for (std::size_t i = old.size(); i-- > 0;) {
    if (!old[i].sameAs(callback)) continue;
    auto list = std::make_shared<List>(old);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    it->second = std::move(list);  // the entry stays, even when empty
    return;
  }
}

void EventDispatcher::ClearAllListener() {
  listeners_.clear();
}

std::size_t EventDispatcher::listenerCount(EventID eventID) const {
  auto it = listeners_.find(eventID);
  return it == listeners_.end() ? 0 : it->second->size();
}

}  // namespace Observer
