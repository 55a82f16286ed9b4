#pragma once
// The run scene's parts that are reached from outside the scene (the autoplay bot, the game
// session, benchmarks, tests): a record the scene's builder fills, kept by a component on the
// scene's root object "Run", so that it goes with its scene.

#include "engine/component.h"

namespace engine {
class World;
}
namespace Observer {
class EventDispatcher;
}
class ControlMain;
class ControlMusic;
class PauseMenu;
class ResultFlow;
class SpawnObject;
class UIGamePlayController;

struct RunParts {
  ControlMain& controller;
  ControlMusic& beatTrack;
  SpawnObject& trackBuilder;
  UIGamePlayController& hud;
  ResultFlow& resultFlow;
  Observer::EventDispatcher& bus;
  PauseMenu& pauseMenu;
};

class CurrentRun : public engine::Component {
 public:
  explicit CurrentRun(const RunParts& parts) : parts_(parts) {}
  const RunParts& parts() const { return parts_; }

 private:
  RunParts parts_;
};

// The parts of the run scene loaded now, or nullptr when none is. A look-up through the World's
// roots: ask once a scene load, not every frame.
const RunParts* currentRun(const engine::World& world);
