/*
 * Drives a notice by one timer: show resets it, onFrame advances it, and strength turns it into
 * the share of the original alpha that is drawn.
 */
#include "widgets/screen_notice.h"

#include <algorithm>

#include "engine/frame_time.h"
#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

void ScreenNotice::onCreate() {
  // Kept before any fade, since applyStrength overwrites the elements' colours.
  if (plate) plateColour_ = plate->color();
  if (text) textColour_ = text->color();
  if (panel) panel->setActive(false);
}

void ScreenNotice::show(const std::string& message) {
  if (text) text->text = message;
  shownFor_ = 0.0f;
  if (panel) panel->setActive(true);
  applyStrength();
}

bool ScreenNotice::showing() const {
  return panel && panel->activeSelf();
}

float ScreenNotice::strength() const {
  if (!showing()) return 0.0f;
  // At 1.25 seconds this gives 1 - 0.25 / 0.5 = 0.5; the clamp holds it at 1 before the fade.
  return std::clamp(1.0f - (shownFor_ - kHoldSeconds) / kFadeSeconds, 0.0f, 1.0f);
}

void ScreenNotice::onFrame() {
  if (!showing()) return;
  shownFor_ += time().unscaledDeltaTime();
  if (shownFor_ >= kHoldSeconds + kFadeSeconds) {
    panel->setActive(false);
    return;
  }
  applyStrength();
}

void ScreenNotice::applyStrength() {
  const float share = strength();
  if (plate) plate->setColor(plateColour_.withAlpha(plateColour_.a * share));
  if (text) text->setColor(textColour_.withAlpha(textColour_.a * share));
}
