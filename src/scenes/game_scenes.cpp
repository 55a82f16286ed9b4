/*
 * Fills the world's scene registry: each entry ties a scene's build index to a name and to the
 * function that builds it. The builders are only handed over here, not called, so this must run
 * before a scene is loaded.
 */
#include "scenes/game_scenes.h"

#include "beat_map/beat_map_scene.h"
#include "boot/boot_scene.h"
#include "calibration/calibration_scene.h"
#include "engine/world.h"
#include "exit/exit_scene.h"
#include "run/run_scene.h"
#include "song_list/list_song_scene.h"

namespace scenes {

void registerGameScenes(engine::World& world) {
  world.scenes().registerScene({kBootScene, "Boot", buildBootScene});
  world.scenes().registerScene({kListSongScene, kListSongSceneName, buildListSongScene});
  world.scenes().registerScene({kRunScene, "Run", buildRunScene});
  world.scenes().registerScene({kExitScene, "Exit", buildExitScene});
  world.scenes().registerScene({kCalibrationScene, kCalibrationSceneName, buildCalibrationScene});
  world.scenes().registerScene({kBeatMapScene, "BeatMap", buildBeatMapScene});
}

}  // namespace scenes
