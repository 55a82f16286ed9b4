#include "run/hud/ui_gameplay_controller.h"

#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/ui_animator.h"
#include "engine/world.h"
#include "run/controller/control_main.h"
#include "run/track/control_music.h"
#include "services/send_event_firebase.h"

UIGamePlayController* UIGamePlayController::Instance = nullptr;

void UIGamePlayController::onCreate() {
  Instance = this;
}

void UIGamePlayController::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UIGamePlayController::onStart() {
  timeGod = 0.0f;
  if (!ControlMusic::ins) return;  // a result panel shown without a run, in a test
  beatOnGod = ControlMusic::ins->beatOnGod;
  beatGod = ControlMusic::ins->beatGod;
}

void UIGamePlayController::CLickToPlay() {
  ControlMain::ins->StartGame();
  SendEventFirebase::sendEvent1Param("tutorial_finish", "start music", "success");
}

void UIGamePlayController::ScorePlus(int i) {
  score += i;
  if (!txtScore1) return;
  txtScore1->text = std::to_string(score);
  if (auto* anim = txtScore1->object().getComponent<engine::UiAnimator>()) anim->play("score_anim");
}

void UIGamePlayController::EatStar(int number) {
  beat += number;
  auto& tweens = world().tweens();
  if (beat < beatGod) {
    if (imgFill) {
      tweens.fillAmount(*imgFill, static_cast<float>(beat) / static_cast<float>(beatGod), 0.2f);
      if (engine::SceneObject* parent = imgFill->object().parent())
        if (auto* anim = parent->getComponent<engine::UiAnimator>()) anim->play("feverFollowBeat");
    }
    return;
  }
  // The meter is full: fever begins, and the meter drains over the fever's beats.
  timeGod = 0.0f;
  if (imgFill) imgFill->setColor(engine::Color::rgba8(243, 22, 22, 255));
  const auto& gaps = ControlMusic::ins->BitDistance;
  int from = ControlMain::ins->idbit;
  for (int i = from; i < from + beatOnGod + 1; ++i) {
    if (i < 0 || static_cast<std::size_t>(i) >= gaps.size()) break;
    timeGod += gaps[static_cast<std::size_t>(i)];
  }
  startRoutine(checkTime());
  if (starFever) starFever->setActive(true);
  ControlMain::ins->GodMode();
  if (imgFill) {
    tweens.fillAmount(*imgFill, 0.0f, timeGod + 0.1f).ease(engine::Ease::Linear).onComplete([this] {
      if (starFever) starFever->setActive(false);
      beat = 0;
      if (auto* anim = imgFill->object().getComponent<engine::UiAnimator>())
        anim->setEnabled(false);
      imgFill->setColor(engine::Color::white());
    });
  }
}

engine::Routine UIGamePlayController::checkTime() {
  co_await engine::waitSeconds(timeGod * 2.0f / 3.0f);
  if (imgFill)
    if (auto* anim = imgFill->object().getComponent<engine::UiAnimator>()) anim->setEnabled(true);
}
