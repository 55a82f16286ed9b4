#pragma once
// The song list scene (build index 1, "ListSong"), as code: a fixed header with the selected
// song's title, its three rank stars and the centre play button; a scrolling list whose content
// holds a fixed first child, one row per catalogue song (built by ListSongController from the row
// template) and the privacy row; the loading panel, the "no video" notice, an exit button and the
// frame-rate overlay. docs/menus.md lists the layout and the values chosen.
//
// The music player (SoundManager) and the ad service are expected to exist already; the screen
// works without an ad service (no video is ever available then).

#include <string>

#include "game/scene_indices.h"

namespace engine {
class World;
}

namespace scenes {

void buildListSongScene(engine::World& world);

}  // namespace scenes
