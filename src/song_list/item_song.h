#pragma once
// One row of the song list: the parts of the row, named by the row template that makes them, for
// the list controller to fill in and wire up. The row itself has no behaviour; the controller
// sets `song` and binds the buttons when it builds the row.

#include <vector>

#include "engine/component.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

class AutoRound;

class ItemSong : public engine::Component {
 public:
  int song = 0;                              // the row's catalogue index
  engine::Button* card = nullptr;            // the background: a tap previews
  engine::Button* disc = nullptr;            // a tap previews
  AutoRound* discSpinner = nullptr;          // turns the disc while the song previews
  engine::Button* playButton = nullptr;      // plays a free song, asks a video for a locked one
  engine::SceneObject* highlight = nullptr;  // the play button's ring on the selected row
  engine::Button* heart = nullptr;           // the liked flag
  engine::Button* editButton = nullptr;      // an imported song's: opens its beat map
  engine::Text* name = nullptr;              // the song's name
  engine::Text* bestScore = nullptr;
  engine::Text* plays = nullptr;              // how often and when last played
  engine::Text* lockedLabel = nullptr;        // shown instead of the name: no audio
  engine::SceneObject* starGroup = nullptr;   // the rank stars; a free song's
  engine::SceneObject* watchVideo = nullptr;  // the watch-video label; a locked song's
  std::vector<engine::Image*> stars;          // the three rank stars
};
