// The run scene (build index 2): what it is made of, in the order it is built, and its three
// smallest parts (camera, canvas, beat track). run_scene_parts.h lists the parts and their files.
#include "run/run_scene.h"

#include "art/palette.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/follow_camera.h"
#include "engine/screen_effects.h"
#include "engine/ui_canvas.h"
#include "engine/ui_events.h"
#include "engine/world.h"
#include "run/camera/lock_camera_y.h"
#include "run/camera/runner_framing.h"
#include "run/run_scene_parts.h"
#include "run/track/control_music.h"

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

void buildBeatTrack(World& w) {
  SceneObject& musicObject = w.createObject("ControlMusic");
  auto& songSource = musicObject.addComponent<engine::AudioSource>();
  musicObject.addComponent<ControlMusic>().songSource = &songSource;
}

}  // namespace

void buildRunScene(World& w) {
  const std::shared_ptr<const RunArt>& look = runArt();
  RunCamera camera = buildCamera(w);
  SceneObject& canvas = buildCanvas(w);
  buildBeatTrack(w);
  SceneObject& character = buildRunner(w, *look, camera);
  RunHud hud = buildHud(w, canvas);
  SceneObject& tapToPlay = buildTapToPlay(w, canvas, hud.controller);
  buildResultPanels(w, canvas, hud.controller);
  buildIntroFlight(w, camera.object, character, tapToPlay);
  SpawnObject& builder = buildTrackBuilder(w, camera.object, canvas, hud);
  buildGround(w, builder);
  buildBeatGroupPool(w, look);
}

}  // namespace scenes
