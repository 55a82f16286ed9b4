#include "song_list/quit_game_ui.h"

#include "engine/scene_manager.h"
#include "engine/world.h"

void QuitGameUI::QuitGame() {
  world().scenes().loadScene(kExitScene);
}
