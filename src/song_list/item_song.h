#pragma once
// One row of the song list: the parts of the row the list controller fills in and wires up. The
// row itself has no behaviour; the controller sets `idsong` and binds the buttons when it builds
// the row.
//
// Contracts with the controller: btnPlayMusic's object carries an AutoRound (the disc spins while
// the song previews), and btnPlayGame's first child is the highlight of the selected row.

#include <vector>

#include "engine/component.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

class ItemSong : public engine::Component {
 public:
  engine::Button* btnBgSong = nullptr;
  int idsong = 0;
  engine::Button* btnPlayMusic = nullptr;
  engine::Button* btnPlayGame = nullptr;
  engine::Button* btnLike = nullptr;
  engine::Text* txtName = nullptr;
  engine::Text* txtScore = nullptr;
  engine::Text* txtLock = nullptr;
  engine::SceneObject* groupStar = nullptr;
  engine::SceneObject* txtViewVideo = nullptr;
  std::vector<engine::Image*> rank;
};
