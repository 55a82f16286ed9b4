#pragma once
// The completion bar: when enabled it takes the run's completion as its target and fills up to it
// at 1.0 a second, showing "NN% COMPLETED". On the result panel it also awards one to three stars
// (starts their reveal) and stores that rank for the song played; a stored rank never falls.

#include "engine/component.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

class starFxController;
struct RunState;

class LoadPersent : public engine::Component {
 public:
  // Scene inputs: the run whose completion the bar fills to, and what shows it.
  const RunState* run = nullptr;
  engine::Image* bar = nullptr;
  engine::Text* label = nullptr;
  bool awardsStars = false;
  starFxController* starReveal = nullptr;

  // The stars a completion earns: 1 below one half, 2 below the whole song, 3 for a win.
  static int starsFor(float completion) {
    return completion < 0.5f ? 1 : (completion < 1.0f ? 2 : 3);
  }

 protected:
  void onEnable() override;
  void onFrame() override;

 private:
  float target_ = 0.0f;
};
