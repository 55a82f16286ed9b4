#pragma once
// The completion bar: when enabled it takes the run's completion as its target and fills up to it
// at 1.0 a second, showing "NN% COMPLETED". On the result panel it also awards one to three stars
// (starts their reveal) and stores that rank for the song played; a stored rank never falls.

#include "engine/component.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

class LoadPersent : public engine::Component {
 public:
  engine::Image* imgLoad = nullptr;
  engine::Text* txtPersent = nullptr;
  float persent = 0.0f;
  bool checkPanelReplay = false;
  engine::SceneObject* starEff = nullptr;  // carries the starFxController

 protected:
  void onEnable() override;
  void onFrame() override;
};
