// The run scene (build index 2): what it is made of, in the order it is built, its smallest parts
// (camera, canvas, beat track, the root "Run") and the wiring between its parts.
// run_scene_parts.h lists the parts, their files and their layers.
#include "run/run_scene.h"

#include "art/palette.h"
#include "catalogue/sound_manager.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/follow_camera.h"
#include "engine/screen_effects.h"
#include "engine/ui_canvas.h"
#include "engine/ui_events.h"
#include "engine/world.h"
#include "run/base/event_dispatcher.h"
#include "run/camera/lock_camera_y.h"
#include "run/camera/runner_framing.h"
#include "run/controller/control_main.h"
#include "run/controller/judging.h"
#include "run/current_run.h"
#include "run/flow/pause_menu.h"
#include "run/flow/result_flow.h"
#include "run/hud/change_mau_ao.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/run_scene_parts.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"
#include "services/admod_controller.h"

namespace scenes {

using engine::SceneObject;
using engine::World;

namespace {

RunCamera buildCamera(World& w) {
  SceneObject& cameraObject = w.createObject("Main Camera");
  cameraObject.setPosition({0.0f, 6.0f, -9.0f});
  cameraObject.setLocalEulerAngles({18.0f, 0.0f, 0.0f});
  // Where no backdrop shows, the sky's horizon colour: the colour far things fade into.
  cameraObject.addComponent<engine::Camera>().background = palette::kScenery[0].dayHorizon;
  auto& vcam = cameraObject.addComponent<engine::FollowCamera>();
  vcam.offset = {0.0f, 6.0f, -9.0f};
  vcam.damping = {0.3f, 0.5f, 0.0f};
  // The camera keeps its height over the character's rolls and jumps; then, from that height,
  // it frames the character's whole reach for the window's shape.
  cameraObject.addComponent<LockCameraY>().height = 7.0f;
  auto& framing = cameraObject.addComponent<RunnerFraming>();
  auto& volume = w.createObject("Volume").addComponent<engine::ScreenEffectsVolume>();
  volume.profile->add<engine::ChromaticAberration>();
  return {cameraObject, vcam, volume, framing};
}

// Made before everything else that reads touches, so that taps reach controls before the frame
// steps that read the same touches.
SceneObject& buildCanvas(World& w) {
  SceneObject& canvasObject = w.createObject("Canvas");
  canvasObject.addComponent<engine::PointerInput>();
  canvasObject.addComponent<engine::Canvas>(engine::vec2(1080.0f, 1920.0f));
  return canvasObject;
}

ControlMusic& buildBeatTrack(World& w, const SoundManager* musicPlayer) {
  SceneObject& musicObject = w.createObject("ControlMusic");
  auto& songSource = musicObject.addComponent<engine::AudioSource>();
  auto& beatTrack = musicObject.addComponent<ControlMusic>();
  beatTrack.songSource = &songSource;
  beatTrack.musicPlayer = musicPlayer;
  return beatTrack;
}

// The hooks by which the parts below reach the parts above at their moments, and the parts each
// is handed.
void wire(ControlMain& controller, ControlMusic& beatTrack, SpawnObject& trackBuilder,
          UIGamePlayController& hud, ResultFlow& flow, Observer::EventDispatcher& bus) {
  hud.beatTrack = &beatTrack;
  hud.run = &controller.state();
  hud.onTapToPlay = [controller = &controller] { controller->StartGame(); };
  hud.onMeterFull = [controller = &controller] { controller->GodMode(); };
  trackBuilder.beatTrack = &beatTrack;
  trackBuilder.run = &controller.state();
  trackBuilder.onFirstGroupsLaid = [controller = &controller] {
    controller->judging().AddObjectInCheckCollision();
  };
  controller.connect({beatTrack, trackBuilder, hud, bus, [flow = &flow] { flow->PreGameOver(); },
                      [flow = &flow] { flow->GameOver(); }});
}

}  // namespace

void buildRunScene(World& w) {
  // The music player and the ad service outlive the scene; the parts that use them are handed
  // them here.
  SoundManager* musicPlayer = w.appServices().find<SoundManager>();
  AdmodController* ads = w.appServices().find<AdmodController>();
  const std::shared_ptr<const RunArt>& look = runArt();
  RunCamera camera = buildCamera(w);
  SceneObject& canvas = buildCanvas(w);
  ControlMusic& beatTrack = buildBeatTrack(w, musicPlayer);
  Runner runner = buildRunner(w, *look, camera);
  RunHud hud = buildHud(w, canvas);
  SceneObject& tapToPlay = buildTapToPlay(w, canvas, hud.controller);
  ResultFlow& flow =
      buildResultPanels(w, canvas, {hud, runner.controller, beatTrack, musicPlayer, ads});
  SceneObject* howToPlay = buildHowToPlay(w, canvas, tapToPlay, musicPlayer);
  SceneObject& introTitle = buildIntroTitle(w, canvas, musicPlayer);
  buildIntroFlight(w, camera.object, runner, tapToPlay, howToPlay, introTitle);
  SpawnObject& builder = buildTrackBuilder(w, camera.object, canvas, hud);
  runner.shirt.trackBuilder = &builder;
  buildGround(w, builder);

  SceneObject& run = w.createObject("Run");
  auto& bus = run.addComponent<Observer::EventDispatcher>();
  wire(runner.controller, beatTrack, builder, hud.controller, flow, bus);
  buildBeatGroupPool(w, look, {bus, beatTrack, builder, hud.controller, runner.character});
  PauseMenu& pause =
      buildPauseMenu(w, canvas, {hud, runner.controller, beatTrack, flow, musicPlayer});
  run.addComponent<CurrentRun>(
      RunParts{runner.controller, beatTrack, builder, hud.controller, flow, bus, pause});
}

}  // namespace scenes
