/*
 * Leaves the game by loading the exit scene through the world's scene manager.
 */
#include "song_list/quit_game_ui.h"

#include "engine/scene_manager.h"
#include "engine/world.h"
#include "game/scene_indices.h"

void QuitGameUI::QuitGame() {
  world().scenes().loadScene(scenes::kExitScene);
}
