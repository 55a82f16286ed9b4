#pragma once
// The run scene's event bus: the run controller broadcasts a few state changes of the run to every
// crowd dancer and beat group without knowing them. The scene's builder makes one bus and hands it
// to whoever posts or listens; it is cleared when its scene goes.
//
// Callback lists are values: registering or removing replaces an event's list, and a post calls
// the list the event had when the post began, so a callback that registers or removes during a
// post changes later posts, not the one in progress.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

enum class EventID : std::int32_t {
  OnChangeAnimDef = 0,
  OnChangeAnimDance = 1,
  OnChangeAnimStun = 2,
  ResetDefault = 3,
  OnChangeAnimRun = 4,
  OnChangeAnimIdle = 5,
  OnTurnOnGod = 6,
  OnStartGame = 7,
  EnemyGod = 8,
  Revival = 9,
};

namespace Observer {

// The untyped parameter of a post; every post of the game leaves it empty.
using EventParam = std::any;

// A callback is known by what it acts on and the operation it runs, so that the same callback can
// be registered twice and removed again.
struct Callback {
  const void* target = nullptr;
  std::string operation;
  std::function<void(const EventParam&)> fn;

  bool sameAs(const Callback& other) const {
    return target == other.target && operation == other.operation;
  }
};

class EventDispatcher : public engine::Component {
 public:
  void RegisterListener(EventID eventID, Callback callback);
  void PostEvent(EventID eventID, const EventParam& param = {});
  void RemoveListener(EventID eventID, const Callback& callback);
  void ClearAllListener();

  // Registered callbacks of an event, and whether it has an entry at all (tests and tools).
  std::size_t listenerCount(EventID eventID) const;
  bool hasEntry(EventID eventID) const { return listeners_.count(eventID) != 0; }

 protected:
  void onDestroy() override;

 private:
  using List = std::vector<Callback>;
  std::map<EventID, std::shared_ptr<const List>> listeners_;
};

}  // namespace Observer
