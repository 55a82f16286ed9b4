#pragma once
// The run scene (build index 2) is made of these parts, built in this order by buildRunScene:
//
//   1. camera that follows the runner and frames its reach, and the
//      screen effects volume                                           run_scene.cpp
//   2. canvas, its pointer input first                                  run_scene.cpp
//   3. beat track (ControlMusic) with the song's audio source           run_scene.cpp
//   4. runner: the character with its decorations and shirt, the
//      camera target, the hint marker, the goal, the run controller     run_scene_runner.cpp
//   5. head-up display: score, star meter, popups, fever caption        run_scene_hud.cpp
//   6. tap-to-play panel                                                run_scene_hud.cpp
//   7. result flow's panels                                             run_scene_panels.cpp
//   8. intro flight                                                     run_scene_intro.cpp
//   9. track builder: its effects, the flying star, the dancers'
//      shirts and the backdrop                                          run_scene_track.cpp
//  10. ground ring                                                      run_scene_track.cpp
//  11. pool "array1" of beat groups                                     run_scene_beat_group.cpp
//
// The order is part of the scene: components start, and step each frame, in the order they were
// made, and the canvas comes before everything that reads touches so that a tap reaches its
// control first. Every part keeps the names and child indices the game code looks up.

#include <memory>

#include "engine/colour.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "run/art/run_art.h"

namespace engine {
class World;
class SceneObject;
class FollowCamera;
class ParticleEffect;
class Text;
class ScreenEffectsVolume;
}  // namespace engine
class UIGamePlayController;
class SpawnObject;
class RunnerFraming;

namespace scenes {

struct RunCamera {
  engine::SceneObject& object;
  engine::FollowCamera& vcam;
  engine::ScreenEffectsVolume& volume;
  RunnerFraming& framing;  // told what to frame when the runner is built
};

// What the head-up display hands to the track builder, which flies stars and popups over it.
struct RunHud {
  UIGamePlayController& controller;
  engine::SceneObject& popup;  // "Perfect!", "Good!" and combo counts float up on it
  engine::Text& popupText;
  engine::SceneObject& meterStar;  // where the flying stars land
  engine::ParticleEffect& meterBurst;
  engine::SceneObject& flyingStars;  // posDiem
  engine::SceneObject& feverCaption;
};

// 4. The runner and its run controller; returns the character.
engine::SceneObject& buildRunner(engine::World& w, const RunArt& look, const RunCamera& camera);

// 5, 6. The head-up display and its controller; the tap-to-play panel, hidden until the intro
// flight lands.
RunHud buildHud(engine::World& w, engine::SceneObject& canvas);
engine::SceneObject& buildTapToPlay(engine::World& w, engine::SceneObject& canvas,
                                    UIGamePlayController& hud);

// 7. The continue offer, the continue panel, the result panel with its completion bar, stars,
// next-song offer and option toggle, and the "no video" notice; all hidden until the result flow
// shows them.
void buildResultPanels(engine::World& w, engine::SceneObject& canvas, UIGamePlayController& hud);

// 8. The ball that flies in at the start while the camera moves in and the character glides to
// the start line; it shows the tap-to-play panel when the character lands.
void buildIntroFlight(engine::World& w, engine::SceneObject& camera, engine::SceneObject& character,
                      engine::SceneObject& panelClick);

// 9, 10. The track builder with its effects and art, and the ring of ground tiles it recycles.
SpawnObject& buildTrackBuilder(engine::World& w, engine::SceneObject& camera,
                               engine::SceneObject& canvas, const RunHud& hud);
void buildGround(engine::World& w, SpawnObject& builder);

// 11. The pool of beat groups the track builder lays along the track.
void buildBeatGroupPool(engine::World& w, std::shared_ptr<const RunArt> look);

}  // namespace scenes
