#pragma once
// The intro flight that opens a run: a glowing ball flies its authored path while the camera moves
// in and the character glides to the start line; when the character lands, it stands idle, the
// start decoration and the tap-to-play panel show, and the ball is gone.

#include "engine/component.h"
#include "engine/path_tween.h"

class ControlMain;

class Ball : public engine::Component {
 public:
  // Scene inputs.
  ControlMain* controller = nullptr;  // the character stands idle on its start decoration
  engine::SceneObject* camera = nullptr;
  engine::SceneObject* character = nullptr;
  engine::SceneObject* tapToPlay = nullptr;
  engine::SceneObject* howToPlay = nullptr;  // shown before tap to play on the first run; closing
                                             // it shows tap to play
  engine::SceneObject* title = nullptr;      // the song's title while the ball flies

 protected:
  void onStart() override;

 private:
  void land();
};
