/*
 * Runs the boot scene's wait as one coroutine, then refreshes what is stored about the catalogue
 * and chooses the next scene.
 */
#include "boot/loadding.h"

#include <string>

#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/scene_manager.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/scene_indices.h"

using scenes::kListSongScene;
using scenes::kRunScene;

void Loadding::onStart() {
  startRoutine(delayLoadScene());
}

engine::Routine Loadding::delayLoadScene() {
  co_await engine::waitSeconds(kWaitSeconds);
  DataSong* data = musicPlayer ? musicPlayer->dataSong.get() : nullptr;
  if (!data) log().write("Loadding: no music player with a catalogue; no unlock types are stored");
  int firstPlayable = -1;
  if (data) {
    for (std::size_t i = 0; i < data->songs.size(); ++i) {
      Song& song = data->songs[i];
      // A song's id is its index in the catalogue. It is set before the calls below use it, and
      // firstPlayable is therefore an index too.
      song.id = static_cast<std::int32_t>(i);
      PlayerPrefsController::setTypeMusic(song.id, song.typeSong);
      if (firstPlayable < 0 && song.hasPlayableAudio()) firstPlayable = song.id;
    }
  }
  // This comes before the branches, so every way out of the routine has marked the start.
  PlayerPrefsController::setFirtApp(1);
  // Only the key's presence counts here, not its value.
  if (settings().hasKey(prefs_key::kLandau)) {
    world().scenes().loadScene(kListSongScene);
    co_return;
  }
  // The first run plays the first song, or the first one that passed the catalogue's checks;
  // with none playable there is no run to open, only the list.
  if (firstPlayable < 0) {
    // A missing catalogue ends here too, since firstPlayable is then still -1.
    log().write(
        "Loadding: no song in the catalogue can be played; the song list opens instead "
        "of the first run");
    world().scenes().loadScene(kListSongScene);
    co_return;
  }
  if (firstPlayable > 0)
    log().write("Loadding: song 0 cannot be played; the first run plays song " +
                std::to_string(firstPlayable));
  PlayerPrefsController::setMusicPlay(firstPlayable);
  world().scenes().loadScene(kRunScene);
}
