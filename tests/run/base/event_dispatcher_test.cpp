// The event bus: one per scene, made on first use, value-semantics callback lists.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "run/base/event_dispatcher.h"

using Observer::Callback;
using Observer::EventDispatcher;

namespace {

class Listener : public engine::Component {};

class EventBusTest : public ::testing::Test {
 protected:
  Callback make(std::string name, std::vector<std::string>* calls) {
    return Callback{this, name,
                    [calls, name](const Observer::EventParam&) { calls->push_back(name); }};
  }
  engine::World world;
  Listener& someone = world.createObject("someone").addComponent<Listener>();
  std::vector<std::string> calls;
};

TEST_F(EventBusTest, PostingWithoutListenersDoesNothingAndMakesNoEntry) {
  EventDispatcherExtension::PostEvent(someone, EventID::OnStartGame);
  EXPECT_TRUE(EventDispatcher::HasInstance());
  EXPECT_FALSE(EventDispatcher::Instance().hasEntry(EventID::OnStartGame));
  EXPECT_EQ(world.findByName("Singleton - EventDispatcher"), &EventDispatcher::Instance().object());
}

TEST_F(EventBusTest, CallbacksRunInRegistrationOrderAndDuplicatesRunTwice) {
  for (auto n : {"A", "B", "C"})
    EventDispatcherExtension::RegisterListener(someone, EventID::OnChangeAnimIdle, make(n, &calls));
  EventDispatcherExtension::RegisterListener(someone, EventID::OnChangeAnimRun, make("R", &calls));
  EventDispatcherExtension::RegisterListener(someone, EventID::OnChangeAnimRun, make("R", &calls));
  EventDispatcherExtension::PostEvent(someone, EventID::OnChangeAnimIdle);
  EventDispatcherExtension::PostEvent(someone, EventID::OnChangeAnimRun);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "R", "R"}));
}

TEST_F(EventBusTest, RemovingTheLastCallbackLeavesAnEmptyEntryThatTheNextPostRemoves) {
  auto& bus = EventDispatcher::Instance();
  bus.RegisterListener(EventID::Revival, make("A", &calls));
  bus.RegisterListener(EventID::Revival, make("A", &calls));
  bus.RemoveListener(EventID::Revival, make("A", &calls));  // the last occurrence only
  EXPECT_EQ(bus.listenerCount(EventID::Revival), 1u);
  bus.RemoveListener(EventID::Revival, make("A", &calls));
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
  auto& bus = EventDispatcher::Instance();
  Callback late = make("late", &calls);
  Callback first{this, "first", [&](const Observer::EventParam&) {
                   calls.push_back("first");
                   bus.RegisterListener(EventID::ResetDefault, late);
                   bus.RemoveListener(EventID::ResetDefault, make("second", &calls));
                 }};
  bus.RegisterListener(EventID::ResetDefault, first);
  bus.RegisterListener(EventID::ResetDefault, make("second", &calls));
  bus.PostEvent(EventID::ResetDefault);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  bus.RemoveListener(EventID::ResetDefault, first);
  bus.PostEvent(EventID::ResetDefault);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventBusTest, ASecondBusDestroysItselfAndTheFirstKeepsItsListeners) {
  auto& bus = EventDispatcher::Instance();
  bus.RegisterListener(EventID::EnemyGod, make("A", &calls));
  auto& second = world.createObject("another bus").addComponent<EventDispatcher>();
  engine::ObjectId secondId = second.object().id();
  world.step(1.0 / 60);
  EXPECT_EQ(world.find(secondId), nullptr);
  EXPECT_EQ(&EventDispatcher::Instance(), &bus);
  bus.PostEvent(EventID::EnemyGod);
  EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventBusTest, AReloadedSceneStartsWithAFreshBus) {
  world.scenes().registerScene({2, "run", [](engine::World&) {}});
  world.loadSceneNow(2);
  EventDispatcher::Instance().RegisterListener(EventID::OnChangeAnimRun, make("old", &calls));
  world.loadSceneNow(2);
  EXPECT_FALSE(EventDispatcher::HasInstance());
  EventDispatcher::Instance().RegisterListener(EventID::OnChangeAnimRun, make("new", &calls));
  EventDispatcher::Instance().PostEvent(EventID::OnChangeAnimRun);
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

}  // namespace
