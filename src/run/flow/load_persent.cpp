/*
 * Fills the completion bar frame by frame towards a target read on enable, awarding stars
 * meanwhile if asked to.
 */
#include "run/flow/load_persent.h"

#include <cmath>

#include "catalogue/player_prefs_controller.h"
#include "engine/frame_time.h"
#include "engine/scene_object.h"
#include "run/base/run_state.h"
#include "run/flow/star_fx_controller.h"

void LoadPersent::onEnable() {
  if (run) target_ = run->completion;
}

void LoadPersent::onFrame() {
  if (!bar || bar->fillAmount() >= target_) return;
  float fill = bar->fillAmount() + time().deltaTime();
  if (fill > target_) fill = target_;
  bar->setFillAmount(fill);
  if (awardsStars) {
    // The count comes from the target and not from the current fill, so each frame of the filling
    // stores the same rank.
    const int count = starsFor(target_);
    if (starReveal) starReveal->setStarsToShow(count);
    PlayerPrefsController::setRankMusic(PlayerPrefsController::MusicPlay(), count);
    if (starReveal) starReveal->object().setActive(true);
  }
  // "{0:0}" rounds half away from zero.
  if (label)
    label->text =
        std::to_string(static_cast<int>(std::round(bar->fillAmount() * 100.0f))) + "% COMPLETED";
}
