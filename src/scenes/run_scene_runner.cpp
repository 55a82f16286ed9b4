// The run scene: the runner. The character (child 0) with its decorations by index and
// its shirt, the camera target (1), the fever hint marker template (2), the goal, the start and end
// decorations, and the run controller that carries them down the track.
#include <string>
#include <vector>

#include "engine/animation_player.h"
#include "engine/particle_effect.h"
#include "engine/world.h"
#include "run/control_main.h"
#include "scenes/object_parts.h"
#include "scenes/run_scene.h"
#include "scenes/run_scene_parts.h"
#include "ui/change_mau_ao.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::vec3;
using engine::World;

namespace {

const std::vector<engine::AnimationClip>& characterClips() {
  // By number: 1 is played when fever ends, 7 and 10 are the rolls.
  static const std::vector<engine::AnimationClip> clips = {
      {"idle", 2.0f, true},   {"MainRun", 0.6f, true},     {"Dance", 1.2f, true},
      {"Fall", 0.9f, false},  {"victory", 1.8f, true},     {"FastRun", 0.45f, true},
      {"Fall2", 0.8f, false}, {"Roll_right", 0.5f, false}, {"Jump", 0.7f, false},
      {"Spin", 0.7f, false},  {"Roll_left", 0.5f, false}};
  return clips;
}

// The run controller switches the character's decorations by child index; the running trail and
// the normal look show from the start.
void buildDecorations(World& w, SceneObject& character) {
  const char* decorations[] = {"feverAura",  "runTrail",  "spare2",      "feverLook",
                               "normalLook", "victoryFx", "spare6",      "rollRightFx",
                               "rollLeftFx", "spare9",    "feverEffect", "shieldBubble"};
  for (int i = 0; i < 12; ++i) {
    bool shown = i == 1 || i == 4;
    decoration(w, decorations[i], character, shown);
  }
}

SceneObject& buildCharacter(World& w, SceneObject& runner, const RunArt& look) {
  SceneObject& character =
      meshObject(w, "Player", &runner, look.dancerBody,
                 art::material("hero", engine::ShaderKind::Lit, Color::rgba8(255, 92, 140)));
  character.setLocalScale(vec3(49.0f));
  character.addComponent<engine::AnimationPlayer>(characterClips()).defaultClip = "idle";
  buildDecorations(w, character);
  // After the decorations, so that no decoration's index moves: the shirt wears the run's dancer
  // texture, like the crowd.
  SceneObject& shirt = meshObject(w, "shirt", &character, look.shirt, look.shirtMat);
  shirt.setLocalPosition({0.0f, 0.3f, 0.0f});
  shirt.addComponent<ChangeMauAo>();
  return character;
}

// The goal stands far ahead until the run controller moves it in shortly before the last beat.
SceneObject& buildGoal(World& w, SceneObject& runner) {
  SceneObject& goal = w.createObject("cotgon", &runner);
  goal.setLocalPosition({-1.73f, -0.5f, 200.0f});
  decoration(w, "goalFlag", goal, false);
  return goal;
}

}  // namespace

SceneObject& buildRunner(World& w, const RunArt& look, const RunCamera& camera) {
  SceneObject& runner = w.createObject("Runner");
  SceneObject& character = buildCharacter(w, runner, look);
  SceneObject& cameraTarget = w.createObject("CameraTarget", &runner);
  cameraTarget.setLocalPosition({0.0f, 1.0f, 0.0f});
  meshObject(w, "HintMarker", &runner, look.markerMesh, look.starMat).setActive(false);
  SceneObject& goal = buildGoal(w, runner);
  SceneObject& ballStart = decoration(w, "BallStart", runner, false);
  SceneObject& ballEnd = decoration(w, "BallEnd", runner, false);
  SceneObject& fallen = decoration(w, "bongLanOver", runner, false);

  auto& main = runner.addComponent<ControlMain>();
  main.Player = &character;
  main.MaxDistance = kMaxDistance;
  main.vcam = &camera.vcam;
  main.target = &cameraTarget;
  main.volume = &camera.volume;
  main.effStarburst = &effect(w, "effStarburst", &runner, Color::rgba8(255, 240, 160), 0);
  main.BallStart = &ballStart;
  main.BallEnd = &ballEnd;
  main.bongLanOver = &fallen;
  main.cotgon = &goal;
  main.obEndGame = &w.createObject("obEndGame");
  return character;
}

}  // namespace scenes
