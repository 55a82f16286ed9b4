// The run scene: the intro flight. A glowing ball flies its authored path in while the
// camera moves in and the character glides to the start line; when the character lands, the
// tap-to-play panel shows.
#include "art/art.h"
#include "engine/path_tween.h"
#include "engine/renderer.h"
#include "engine/world.h"
#include "run/flow/ball.h"
#include "run/run_scene_parts.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::World;

void buildIntroFlight(World& w, SceneObject& camera, const Runner& runner, SceneObject& panelClick,
                      SceneObject* howToPlay, SceneObject& title) {
  SceneObject& character = runner.character;
  SceneObject& ball = w.createObject("Ball");
  ball.setPosition({0.0f, 5.0f, -24.0f});
  const RunArt& look = *runArt();
  ball.addComponent<engine::MeshRenderer>(look.starMesh, look.starMat);
  auto& path = ball.addComponent<engine::PathTween>();
  path.waypoints = {{2.0f, 4.0f, -16.0f}, {-1.5f, 3.0f, -7.0f}, {0.0f, 1.5f, 0.5f}};
  path.duration = 2.0f;
  path.ease = engine::Ease::OutSine;
  camera.setPosition({0.0f, 7.0f, -22.0f});
  character.setPosition({0.0f, 0.0f, -8.0f});
  auto& intro = ball.addComponent<Ball>();
  intro.camera = &camera;
  intro.character = &character;
  intro.tapToPlay = &panelClick;
  intro.howToPlay = howToPlay;
  intro.title = &title;
  intro.controller = &runner.controller;
  panelClick.setActive(false);
}

}  // namespace scenes
