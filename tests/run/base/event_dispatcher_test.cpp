// The event bus: value-semantics callback lists, made by the scene that uses it and cleared when
// that scene goes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/world.h"
#include "run/base/event_dispatcher.h"
#include "run/current_run.h"
#include "run/run_scene.h"
#include "run/run_scene_fixture.h"

using Observer::Callback;
using Observer::EventDispatcher;
using test_support::RunSceneTest;

namespace {

// Exercises the bus alone in a bare world, then as part of the run scene. The fixture's callbacks
// write their names to one list, so its contents show both who was called and in what order.
// Registering and removing use separately made callbacks with the same owner and name, so a
// listener must be found by value and not by being the same object.
class EventBusTest : public ::testing::Test {
 protected:
  Callback make(std::string name, std::vector<std::string>* calls) {
    return Callback{this, name,
                    [calls, name](const Observer::EventParam&) { calls->push_back(name); }};
  }
  // Must stay above the bus: members are initialised in the order they are declared, and the bus
  // is created in this world.
  engine::World world;
  EventDispatcher& bus = world.createObject("EventDispatcher").addComponent<EventDispatcher>();
  std::vector<std::string> calls;
};

TEST_F(EventBusTest, PostingWithoutListenersDoesNothingAndMakesNoEntry) {
  bus.PostEvent(EventID::OnStartGame);
  EXPECT_FALSE(bus.hasEntry(EventID::OnStartGame));
}

TEST_F(EventBusTest, CallbacksRunInRegistrationOrderAndDuplicatesRunTwice) {
  for (auto n : {"A", "B", "C"}) bus.RegisterListener(EventID::OnChangeAnimIdle, make(n, &calls));
  bus.RegisterListener(EventID::OnChangeAnimRun, make("R", &calls));
  bus.RegisterListener(EventID::OnChangeAnimRun, make("R", &calls));
  // Each event has its own list: this post adds A, B, C, and the next adds R twice.
  bus.PostEvent(EventID::OnChangeAnimIdle);
  bus.PostEvent(EventID::OnChangeAnimRun);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "R", "R"}));
}

TEST_F(EventBusTest, RemovingTheLastCallbackLeavesAnEmptyEntryThatTheNextPostRemoves) {
  bus.RegisterListener(EventID::Revival, make("A", &calls));
  bus.RegisterListener(EventID::Revival, make("A", &calls));
  bus.RemoveListener(EventID::Revival, make("A", &calls));  // the last occurrence only
  EXPECT_EQ(bus.listenerCount(EventID::Revival), 1u);
  bus.RemoveListener(EventID::Revival, make("A", &calls));
  // Removing a name that is not registered, from an entry already empty, changes nothing; the
  // entry is still there until the post.
  bus.RemoveListener(EventID::Revival, make("not there", &calls));
  EXPECT_TRUE(bus.hasEntry(EventID::Revival));
  bus.PostEvent(EventID::Revival);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(bus.hasEntry(EventID::Revival));
  bus.RegisterListener(EventID::Revival, make("B", &calls));
  bus.PostEvent(EventID::Revival);
  EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

TEST_F(EventBusTest, APostCallsTheListAsItWasWhenThePostBegan) {
  Callback late = make("late", &calls);
  // Changes the list from inside its own post, adding one listener and removing another that has
  // yet to run.
  Callback first{this, "first", [&](const Observer::EventParam&) {
                   calls.push_back("first");
                   bus.RegisterListener(EventID::ResetDefault, late);
                   bus.RemoveListener(EventID::ResetDefault, make("second", &calls));
                 }};
  bus.RegisterListener(EventID::ResetDefault, first);
  bus.RegisterListener(EventID::ResetDefault, make("second", &calls));
  bus.PostEvent(EventID::ResetDefault);
  // "second" still runs though it was removed, and "late" does not though it was added.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  // The list now holds "first" and "late". Taking "first" out keeps it from registering "late"
  // again, so the next post shows only what the earlier changes left behind.
  bus.RemoveListener(EventID::ResetDefault, first);
  bus.PostEvent(EventID::ResetDefault);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

// The run scene makes its bus with the rest of its parts: a load of the scene again has a fresh
// one, and the bus of the scene before goes with its listeners.
TEST_F(RunSceneTest, EachLoadOfTheRunSceneHasABusOfItsOwn) {
  EventDispatcher& first = run().bus;
  // The id is copied now because the reference to the bus is no longer usable once the scene is
  // loaded again.
  const engine::ObjectId firstId = first.object().id();
  // Shared ownership makes the listener's lifetime visible: the callback holds a second reference,
  // so a count back at 1 means that the bus has let go of it.
  auto heard = std::make_shared<std::vector<std::string>>();
  first.RegisterListener(EventID::OnStartGame, {this, "old", [heard](const Observer::EventParam&) {
                                                  heard->push_back("old");
                                                }});
  world.loadSceneNow(scenes::kRunScene);
  EXPECT_EQ(world.find(firstId), nullptr);
  EXPECT_EQ(heard.use_count(), 1) << "the old bus still holds its listener";
  // The bus has to be fetched again from the new run.
  EventDispatcher& second = run().bus;
  EXPECT_NE(second.object().id(), firstId);
  EXPECT_FALSE(second.hasEntry(EventID::OnStartGame));
  second.PostEvent(EventID::OnStartGame);
  EXPECT_TRUE(heard->empty());
}

}  // namespace
