#pragma once
// A run scene started and then held still, for tests of the run controller: after the tap the
// runner stops (speedZ 0 and no timing error, so the frame step moves it nowhere), the first-fever
// hint counts as seen unless a fixture says otherwise, and the game's events are recorded. Cases
// put the character, the judged item and the dancers exactly where they need them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_events.h"
#include "run/crowd/reset_enemy.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/run_scene_fixture.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"

namespace run_test {

// One reported game event.
struct Reported {
  std::string name;
  engine::event::Fields fields;

  const engine::event::Value* field(const std::string& key) const {
    for (const auto& [k, v] : fields)
      if (k == key) return &v;
    return nullptr;
  }
  std::string text(const std::string& key) const {
    const auto* v = field(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
  }
  std::int64_t integer(const std::string& key) const {
    const auto* v = field(key);
    return v && std::holds_alternative<std::int64_t>(*v) ? std::get<std::int64_t>(*v) : -1;
  }
};

class HeldRunTest : public test_support::RunSceneTest {
 protected:
  // Off the track: no item or dancer is ever judged near a character standing here.
  static constexpr float kAside = 10.0f;

  void SetUp() override {
    if (hintSeen()) world.settings().setInt("landau", 1);
    RunSceneTest::SetUp();
    world.events().setListener([this](const std::string& name, const engine::event::Fields& f) {
      events.push_back({name, f});
    });
    tapToPlay();
    main().setForwardSpeed(0.0f);
    main().setTimingError(0.0f);
  }
  // Whether the player has seen the first-fever hint before this run.
  virtual bool hintSeen() const { return true; }

  ControlMain& main() const { return run().controller; }
  SpawnObject& builder() const { return run().trackBuilder; }
  ControlMusic& music() const { return run().beatTrack; }
  UIGamePlayController& hud() const { return run().hud; }
  ResetEnemy& group(std::size_t queued) const {
    return *builder().groupsAhead().at(queued)->getComponent<ResetEnemy>();
  }

  // The runner at z on the centre line, the character x aside of it.
  void putCharacter(float x, float z) {
    main().object().setPosition({0.0f, 0.0f, z});
    main().placeCharacter(x);
  }
  // Jumps the runner onto each next beat, one frame an arrival, with the character aside so that
  // nothing is judged on the way, until the beat cursor reaches `idbit`.
  void arriveUntil(int idbit) {
    while (main().state().beatCursor < idbit) {
      ASSERT_LT(main().state().beatCursor, main().state().beatCount) << "no beat left to arrive at";
      int before = main().state().beatCursor;
      putCharacter(kAside, builder().beatPositions().at(static_cast<std::size_t>(before)));
      world.step(1.0 / 60);
      ASSERT_EQ(main().state().beatCursor, before + 1) << "the runner did not arrive";
    }
  }

  std::vector<Reported> reported(const std::string& name) const {
    std::vector<Reported> out;
    for (const auto& e : events)
      if (e.name == name) out.push_back(e);
    return out;
  }
  std::size_t count(const std::string& name) const { return reported(name).size(); }

  std::vector<Reported> events;
};

}  // namespace run_test
