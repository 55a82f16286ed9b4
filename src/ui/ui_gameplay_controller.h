#pragma once
// The run scene's interface controller. The head-up display: the tap that starts the run, the
// running score, and the star meter that fills with collected stars and, when full, starts fever
// and drains over the fever's length. The result flow (continue offer, result panel, next song)
// belongs to the same class.

#include <functional>

#include "engine/component.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

class UIGamePlayController : public engine::Component {
 public:
  static UIGamePlayController* Instance;

  // Head-up display.
  int score = 0;
  engine::Text* txtScore1 = nullptr;  // has a UiAnimator with the state "score_anim"
  engine::Image* imgFill = nullptr;   // the star meter; its parent's animator has "feverFollowBeat"
  int beat = 0;
  int beatGod = 0;
  int beatOnGod = 0;
  float timeGod = 0.0f;
  engine::SceneObject* starFever = nullptr;

  // Result flow.
  float fillPersent = 0.0f;

  // Bound to the tap-to-play control.
  void CLickToPlay();
  void ScorePlus(int i);
  void EatStar(int number);

  // The result flow: after a first death, and at the end (a later death, a win). Until the
  // result panels exist they end the run with onGameOver.
  void PreGameOver();
  void GameOver();
  std::function<void()> onGameOver;

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  engine::Routine checkTime();
};
