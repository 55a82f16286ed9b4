#include "run/flow/load_persent.h"

#include <cmath>

#include "catalogue/player_prefs_controller.h"
#include "engine/frame_time.h"
#include "engine/scene_object.h"
#include "run/flow/star_fx_controller.h"
#include "run/hud/ui_gameplay_controller.h"

void LoadPersent::onEnable() {
  if (UIGamePlayController::Instance) persent = UIGamePlayController::Instance->fillPersent;
}

void LoadPersent::onFrame() {
  if (!imgLoad || imgLoad->fillAmount() >= persent) return;
  float fill = imgLoad->fillAmount() + time().deltaTime();
  if (fill > persent) fill = persent;
  imgLoad->setFillAmount(fill);
  if (checkPanelReplay) {
    const int count = starsFor(persent);
    if (starEff)
      if (auto* stars = starEff->getComponent<starFxController>()) stars->ea = count;
    PlayerPrefsController::setRankMusic(PlayerPrefsController::MusicPlay(), count);
    if (starEff) starEff->setActive(true);
  }
  // "{0:0}" rounds half away from zero.
  if (txtPersent)
    txtPersent->text =
        std::to_string(static_cast<int>(std::round(imgLoad->fillAmount() * 100.0f))) +
        "% COMPLETED";
}
