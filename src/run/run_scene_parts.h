#pragma once
// The run scene (build index 2) is one module. Its files stand in layers, each using only the
// layers below it; where a lower part must set off something above it, it holds a hook (a
// std::function) that buildRunScene wires to the higher part's operation, so the call comes at
// the moment it always came:
//
//   run_scene*.cpp  the builders: make every part and hand each the parts it talks to;
//                   current_run.*: the record of the parts the app reaches, on the root "Run"
//   flow/           the result flow (ResultFlow: continue offer, result panel, next song), the
//                   intro flight (Ball), the completion bar (LoadPersent) and the result panel's
//                   star reveal, countdown ring and option toggle
//   controller/     the run controller (ControlMain: set-up, the frame step in its fixed order,
//                   steering, arrivals, the operations the game calls) over its parts, each above
//                   those it calls: death, revival and the win (DeathRevivalWin) > fever (Fever)
//                   > judging (Judging) > the checkpoint (Checkpoint), the camera and screen
//                   effects (RunEffects) and the character's looks (CharacterLooks)
//   crowd/          the beat group (ResetEnemy) > the crowd dancer (Enemy)
//   hud/            the head-up display (UIGamePlayController: tap to play, score, star meter,
//                   fever combo) and the character's shirt (ChangeMauAo)
//   art/            the procedural art; the scenery beside a tile (SceneryVariant) reads the
//                   track builder's pick
//   track/          the track builder (SpawnObject: beat places, the groups ahead, the ground
//                   ring, backdrop, feedback effects) and its ground tiles (Ground) > the beat
//                   track (ControlMusic)
//   base/           the event bus (EventDispatcher), the run's state the controller's parts share
//                   and the rest reads (RunState), the track's measures
//   camera/         the follow camera's height lock and framing, on the engine alone
//
// The hooks:
//   UIGamePlayController::onTapToPlay   -> ControlMain::StartGame, at the tap
//   UIGamePlayController::onMeterFull   -> ControlMain::GodMode, inside EatStar as the meter fills
//   SpawnObject::onFirstGroupsLaid      -> Judging::AddObjectInCheckCollision, as the track starts
//   RunControllerLinks::offerContinue   -> ResultFlow::PreGameOver, 3 s after a first death
//   RunControllerLinks::showResult      -> ResultFlow::GameOver, after a later death or the win
// and within the controller, Judging::judgeDancers answers that a dancer tripped the character,
// and ControlMain then lets DeathRevivalWin::MainDie run, before the frame's arrival.
//
// buildRunScene builds the parts in this order:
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
//  11. the root "Run": the event bus and the record of the parts        run_scene.cpp
//  12. pool "array1" of beat groups                                     run_scene_beat_group.cpp
//  13. pause button, pause screen and count-in                         run_scene_pause.cpp
//
// The order is part of the scene: components start, and step each frame, in the order they were
// made, and the canvas comes before everything that reads touches so that a tap reaches its
// control first. Every part keeps the names the game reports.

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
namespace Observer {
class EventDispatcher;
}
class AdmodController;
class ChangeMauAo;
class ControlMain;
class ControlMusic;
class PauseMenu;
class ResultFlow;
class RunnerFraming;
class SoundManager;
class SpawnObject;
class UIGamePlayController;
struct RunState;

namespace scenes {

struct RunCamera {
  engine::SceneObject& object;
  engine::FollowCamera& vcam;
  engine::ScreenEffectsVolume& volume;
  RunnerFraming& framing;  // told what to frame when the runner is built
};

struct Runner {
  engine::SceneObject& character;
  ControlMain& controller;
  ChangeMauAo& shirt;  // told the track builder once it is built
};

// What the head-up display hands to the result flow, which covers it, and to the track builder,
// which flies stars and popups over it.
struct RunHud {
  UIGamePlayController& controller;
  engine::SceneObject& root;
  engine::SceneObject& popup;  // "Perfect!", "Good!" and combo counts float up on it
  engine::Text& popupText;
  engine::SceneObject& meterStar;  // where the flying stars land
  engine::ParticleEffect& meterBurst;
  engine::SceneObject& flyingStars;  // posDiem
  engine::SceneObject& feverCaption;
};

// What the result flow talks to.
struct ResultLinks {
  const RunHud& hud;
  ControlMain& controller;
  const ControlMusic& beatTrack;
  SoundManager* musicPlayer;
  AdmodController* ads;
};

// What the beat groups and their dancers talk to.
struct CrowdLinks {
  Observer::EventDispatcher& bus;
  const ControlMusic& beatTrack;
  SpawnObject& trackBuilder;
  UIGamePlayController& hud;
  const engine::SceneObject& character;
};

// 4. The runner and its run controller.
Runner buildRunner(engine::World& w, const RunArt& look, const RunCamera& camera);

// 5, 6. The head-up display and its controller; the tap-to-play panel, hidden until the intro
// flight lands.
RunHud buildHud(engine::World& w, engine::SceneObject& canvas);
engine::SceneObject& buildTapToPlay(engine::World& w, engine::SceneObject& canvas,
                                    UIGamePlayController& hud);

// 7. The continue offer, the continue panel, the result panel with its completion bar, stars,
// next-song offer and option toggle, and the "no video" notice; all hidden until the result flow
// shows them.
ResultFlow& buildResultPanels(engine::World& w, engine::SceneObject& canvas,
                              const ResultLinks& links);

// 8. The ball that flies in at the start while the camera moves in and the character glides to
// the start line, with the song's title over it; it shows the tap-to-play panel when the
// character lands, or first the how-to-play card of the tutorial run when there is one.
void buildIntroFlight(engine::World& w, engine::SceneObject& camera, const Runner& runner,
                      engine::SceneObject& panelClick, engine::SceneObject* howToPlay,
                      engine::SceneObject& title);
// The first run's card (nullptr when it is not to be shown: run_scene_how_to_play.cpp), and the
// song's title for the intro flight.
engine::SceneObject* buildHowToPlay(engine::World& w, engine::SceneObject& canvas,
                                    engine::SceneObject& tapToPlay, SoundManager* clickPlayer);
engine::SceneObject& buildIntroTitle(engine::World& w, engine::SceneObject& canvas,
                                     const SoundManager* musicPlayer);

// 9, 10. The track builder with its effects and art, and the ring of ground tiles it recycles.
SpawnObject& buildTrackBuilder(engine::World& w, engine::SceneObject& camera,
                               engine::SceneObject& canvas, const RunHud& hud);
void buildGround(engine::World& w, SpawnObject& builder);

// 12. The pool of beat groups the track builder lays along the track.
void buildBeatGroupPool(engine::World& w, std::shared_ptr<const RunArt> look,
                        const CrowdLinks& links);

// What the pause screen talks to.
struct PauseLinks {
  const RunHud& hud;
  ControlMain& controller;
  ControlMusic& beatTrack;
  const ResultFlow& flow;
  SoundManager* clickPlayer;
};

// 13. The pause button on the head-up display, the pause screen and the count-in; built last so
// that they show over every other part of the canvas.
PauseMenu& buildPauseMenu(engine::World& w, engine::SceneObject& canvas, const PauseLinks& links);

}  // namespace scenes
