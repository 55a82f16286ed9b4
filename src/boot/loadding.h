#pragma once
// The boot scene's controller. Three seconds after the scene starts it numbers the catalogue's
// songs, stores each song's unlock type from the catalogue again (so an unlock by video lasts
// until the next start), marks the first start done, and opens the song list, or, until the
// one-time fever hint has been shown, a run of the first song.

#include "engine/component.h"
#include "engine/routine.h"

class SoundManager;

class Loadding : public engine::Component {
 public:
  static constexpr double kWaitSeconds = 3.0;

  // The music player that holds the catalogue; set by the scene's builder.
  SoundManager* musicPlayer = nullptr;

 protected:
  void onStart() override;

 private:
  engine::Routine delayLoadScene();
};
