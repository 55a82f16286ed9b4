// The run scene: the runner. The character with its decorations and its shirt, the camera target,
// the fever hint marker template, the goal, the start and end decorations, and the run controller
// that carries them down the track.
#include "art/object_parts.h"
#include "art/palette.h"
#include "engine/animation_player.h"
#include "engine/figure.h"
#include "engine/particle_effect.h"
#include "engine/renderer.h"
#include "engine/world.h"
#include "run/art/figure_clips.h"
#include "run/camera/runner_framing.h"
#include "run/controller/control_main.h"
#include "run/hud/change_mau_ao.h"
#include "run/run_scene.h"
#include "run/run_scene_parts.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::vec3;
using engine::World;

namespace {

// The character model is authored at 1/49 of its shown size.
constexpr float kCharacterScale = 49.0f;

// A looping effect that plays while its decoration shows.
engine::ParticleEffect& ongoing(SceneObject& holder, Color colour, float rate) {
  auto& fx = holder.addComponent<engine::ParticleEffect>();
  fx.startColor = colour;
  fx.emissionRate = rate;
  fx.looping = true;
  fx.playOnEnable = true;
  fx.spreadAngle = 180.0f;
  return fx;
}

// The decorations the run shows and hides; the running trail and the normal look show from the
// start. Each looks the part: the fever aura glows round the runner and the fever effect bursts
// into sparks, the fever look rings the runner's feet, the normal look is a ring in the runner's
// own colour (so that "me" reads at a glance), the running trail is a streak behind it, the shield
// a bubble, and the rolls sweep wider streaks. Meshes rather than particles wherever they show for
// long, so that a run steps no slower for them.
CharacterDecorations buildDecorations(World& w, SceneObject& character, const RunArt& look) {
  auto drawn = [&](const char* name, bool shown, const auto& mesh, const auto& material,
                   bool castsShadows) {
    SceneObject& shape = decoration(w, name, character, shown);
    shape.addComponent<engine::MeshRenderer>(mesh, material).castShadows = castsShadows;
    return &shape;
  };
  CharacterDecorations decorations;
  decorations.feverAura = drawn("feverAura", false, look.auraMesh, look.auraMat, false);
  decorations.runTrail = drawn("runTrail", true, look.trail, look.trailMat, false);
  decorations.feverLook = drawn("feverLook", false, look.feverRing, look.feverRingMat, false);
  decorations.normalLook = drawn("normalLook", true, look.homeRing, look.homeRingMat, false);

  decorations.victoryEffect = &decoration(w, "victoryFx", character, false);
  auto& confetti = ongoing(*decorations.victoryEffect, palette::kGold, 16.0f);
  confetti.burstCount = 30;
  confetti.startLifetime = 1.4f;
  confetti.startSpeed = 6.0f;
  confetti.startSize = 0.16f;
  confetti.spreadAngle = 40.0f;
  confetti.gravity = {0.0f, -6.0f, 0.0f};
  confetti.endAlpha = 0.6f;
  particleLook(confetti, look.confettiMat);

  // A roll sweeps a wide bright streak behind the runner.
  decorations.rollRightEffect =
      drawn("rollRightFx", false, look.rollTrail, look.rollTrailMat, false);
  decorations.rollLeftEffect = drawn("rollLeftFx", false, look.rollTrail, look.rollTrailMat, false);

  // The burst as fever starts.
  decorations.feverEffect = &decoration(w, "feverEffect", character, false);
  auto& feverBurst = ongoing(*decorations.feverEffect, palette::kFeverHot, 0.0f);
  feverBurst.looping = false;
  feverBurst.burstCount = 40;
  feverBurst.startLifetime = 0.7f;
  feverBurst.startSpeed = 5.0f;
  feverBurst.startSize = 0.2f;
  feverBurst.endSizeFactor = 0.1f;
  particleLook(feverBurst, look.sparkleMat);

  decorations.shieldBubble = drawn("shieldBubble", false, look.shieldMesh, look.shieldMat, true);
  return decorations;
}

struct Character {
  SceneObject& object;
  CharacterDecorations decorations;
  ChangeMauAo& shirt;
};

Character buildCharacter(World& w, SceneObject& runner, const RunArt& look) {
  SceneObject& character = meshObject(w, "Player", &runner, look.runnerBody, look.shirtMat);
  character.setLocalScale(vec3(kCharacterScale));
  character.addComponent<engine::AnimationPlayer>(runnerClips()).defaultClip = "idle";
  character.addComponent<engine::Figure>(look.runnerRig);
  CharacterDecorations decorations = buildDecorations(w, character, look);
  // The shirt takes the run's dancer texture, like the crowd. The figure wears the shirt's own
  // material, so the texture it is given dresses the runner's torso and sleeves; the shirt itself
  // draws nothing.
  SceneObject& shirt = w.createObject("shirt", &character);
  shirt.setLocalPosition({0.0f, 0.3f, 0.0f});
  auto& shirtRenderer = shirt.addComponent<engine::MeshRenderer>(nullptr, look.shirtMat);
  shirtRenderer.visible = false;
  shirtRenderer.material();
  character.getComponent<engine::MeshRenderer>()->setSharedMaterial(shirtRenderer.sharedMaterial());
  return {character, decorations, shirt.addComponent<ChangeMauAo>()};
}

struct Goal {
  SceneObject& arch;
  SceneObject& flag;
};

// The goal stands far ahead until the run controller moves it in shortly before the last beat;
// its flag is the confetti that greets the runner.
Goal buildGoal(World& w, SceneObject& runner, const RunArt& look) {
  SceneObject& goal = meshObject(w, "cotgon", &runner, look.goalArch, look.archMat);
  goal.setLocalPosition({-1.73f, -0.5f, 200.0f});
  SceneObject& flag = decoration(w, "goalFlag", goal, false);
  auto& confetti = ongoing(flag, palette::kHero, 24.0f);
  confetti.startLifetime = 1.6f;
  confetti.startSpeed = 7.0f;
  confetti.startSize = 0.2f;
  confetti.spreadAngle = 60.0f;
  confetti.radius = 4.0f;
  confetti.gravity = {0.0f, -5.0f, 0.0f};
  confetti.endAlpha = 0.7f;
  particleLook(confetti, look.confettiMat);
  return {goal, flag};
}

}  // namespace

Runner buildRunner(World& w, const RunArt& look, const RunCamera& camera) {
  SceneObject& runner = w.createObject("Runner");
  Character built = buildCharacter(w, runner, look);
  SceneObject& character = built.object;
  SceneObject& cameraTarget = w.createObject("CameraTarget", &runner);
  cameraTarget.setLocalPosition({0.0f, 1.0f, 0.0f});
  SceneObject& hintMarker = meshObject(w, "HintMarker", &runner, look.markerMesh, look.markerMat);
  hintMarker.setActive(false);
  Goal goal = buildGoal(w, runner, look);
  SceneObject& ballStart = decoration(w, "BallStart", runner, false);
  ballStart.addComponent<engine::MeshRenderer>(look.startPad, look.homeRingMat);
  SceneObject& ballEnd = decoration(w, "BallEnd", runner, false);
  SceneObject& fallen = decoration(w, "bongLanOver", runner, false);
  auto& sadPuff = ongoing(fallen, Color::rgba8(200, 190, 230, 160), 0.0f);
  sadPuff.looping = false;
  sadPuff.burstCount = 24;
  sadPuff.startLifetime = 0.8f;
  sadPuff.startSpeed = 2.0f;
  sadPuff.startSize = 0.4f;
  sadPuff.radius = 0.5f;
  sadPuff.endSizeFactor = 2.0f;

  auto& main = runner.addComponent<ControlMain>();
  main.character = &character;
  main.decorations = built.decorations;
  main.lateralReach = kLateralReach;
  main.followCamera = &camera.vcam;
  main.cameraTarget = &cameraTarget;
  main.effectsVolume = &camera.volume;
  main.starburst = &effect(w, "effStarburst", &runner, palette::kStarGlow, 0);
  main.hintMarker = &hintMarker;
  main.startDecoration = &ballStart;
  main.endDecoration = &ballEnd;
  main.fallenMarker = &fallen;
  main.goalArch = &goal.arch;
  main.goalFlag = &goal.flag;
  main.goalHolder = &w.createObject("obEndGame");

  // The camera keeps the character whole on screen across its reach: its ground ring (its widest
  // part as it runs) and the top of its cap, in the model's units.
  camera.framing.character = &character;
  camera.framing.reach = kLateralReach;
  camera.framing.halfWidth = 0.6f / kCharacterScale;
  camera.framing.height = 1.65f / kCharacterScale;
  return {character, main, built.shirt};
}

}  // namespace scenes
