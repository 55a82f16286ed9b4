/*
 * Gives the world's scene manager one entry per scene, pairing a build index and a name with the
 * function that builds it, so that a later loadScene call needs only the index.
 */
#include "scenes/game_scenes.h"

#include "engine/world.h"
#include "scenes/boot_scene.h"
#include "scenes/calibration_scene.h"
#include "scenes/exit_scene.h"
#include "scenes/list_song_scene.h"
#include "scenes/run_scene.h"

namespace scenes {

void registerGameScenes(engine::World& world) {
  world.scenes().registerScene({kBootScene, "Boot", buildBootScene});
  world.scenes().registerScene({kListSongScene, kListSongSceneName, buildListSongScene});
  world.scenes().registerScene({kRunScene, "Run", buildRunScene});
  world.scenes().registerScene({kExitScene, "Exit", buildExitScene});
  world.scenes().registerScene({kCalibrationScene, kCalibrationSceneName, buildCalibrationScene});
}

}  // namespace scenes
