/*
 * Keeps the score and the star meter, and passes the tap and the full meter on through hooks.
 * Stars raise the meter until it reaches the threshold; the star that fills it works out the drain
 * time from the beat gaps ahead, starts the glow and the hook, and lets a tween empty the meter.
 * The end of that tween resets the count and colour for the next filling.
 */
#include "run/hud/ui_gameplay_controller.h"

#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/ui_animator.h"
#include "engine/world.h"
#include "run/base/run_state.h"
#include "run/track/control_music.h"
#include "services/send_event_firebase.h"

void UIGamePlayController::onStart() {
  drainSeconds_ = 0.0f;
  if (!beatTrack) return;
  feverLength_ = beatTrack->feverLength();
  feverThreshold_ = beatTrack->feverThreshold();
}

void UIGamePlayController::CLickToPlay() {
  if (onTapToPlay) onTapToPlay();
  SendEventFirebase::sendEvent1Param("tutorial_finish", "start music", "success");
}

void UIGamePlayController::ScorePlus(int points) {
  score_ += points;
  if (!scoreText) return;
  scoreText->text = std::to_string(score_);
  if (auto* anim = scoreText->object().getComponent<engine::UiAnimator>()) anim->play("score_anim");
}

void UIGamePlayController::EatStar(int number) {
  meterStars_ += number;
  auto& tweens = world().tweens();
  // Below the threshold the bar shows the plain fraction: 5 stars of 20 move it to 0.25.
  if (meterStars_ < feverThreshold_) {
    if (meterFill) {
      tweens.fillAmount(
          *meterFill, static_cast<float>(meterStars_) / static_cast<float>(feverThreshold_), 0.2f);
      if (engine::SceneObject* meter = meterFill->object().parent())
        if (auto* anim = meter->getComponent<engine::UiAnimator>()) anim->play("feverFollowBeat");
    }
    return;
  }
  // The meter is full: fever begins, and the meter drains over the fever's beats.
  drainSeconds_ = 0.0f;
  if (meterFill) meterFill->setColor(engine::Color::rgba8(243, 22, 22, 255));
  if (beatTrack && run) {
    const auto& gaps = beatTrack->beatGaps();
    const int from = run->beatCursor;
    // Adds feverLength_ + 1 gaps from the current beat: cursor 10 and length 8 take gaps 10 to 18.
    // Near the song's end the sum stops at the last gap.
    for (int i = from; i < from + feverLength_ + 1; ++i) {
      if (i < 0 || static_cast<std::size_t>(i) >= gaps.size()) break;
      drainSeconds_ += gaps[static_cast<std::size_t>(i)];
    }
  }
  // Started after the sum, because the routine takes its wait from drainSeconds_: a 6 s drain
  // wakes the animation at 4 s.
  startRoutine(wakeMeterLate());
  if (feverGlow) feverGlow->setActive(true);
  if (onMeterFull) onMeterFull();
  if (meterFill) {
    tweens.fillAmount(*meterFill, 0.0f, drainSeconds_ + 0.1f)
        .ease(engine::Ease::Linear)
        .onComplete([this] {
          if (feverGlow) feverGlow->setActive(false);
          // Zeroed when the bar is empty, so the count and the picture start again together.
          meterStars_ = 0;
          if (auto* anim = meterFill->object().getComponent<engine::UiAnimator>())
            anim->setEnabled(false);
          meterFill->setColor(engine::Color::white());
        });
  }
}

engine::Routine UIGamePlayController::wakeMeterLate() {
  co_await engine::waitSeconds(drainSeconds_ * 2.0f / 3.0f);
  if (meterFill)
    if (auto* anim = meterFill->object().getComponent<engine::UiAnimator>()) anim->setEnabled(true);
}
