#pragma once
// The run scene's head-up display: the tap that starts the run, the running score, and the star
// meter that fills with collected stars and, when full, starts fever and drains over the fever's
// length. It is below the run controller: the tap and the full meter reach it through hooks.

#include <functional>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

class ControlMusic;
struct RunState;

class UIGamePlayController : public engine::Component {
 public:
  // Scene inputs.
  const ControlMusic* beatTrack = nullptr;
  const RunState* run = nullptr;      // where the run is when the meter fills
  engine::Text* scoreText = nullptr;  // has a UiAnimator with the state "score_anim"
  engine::Image* meterFill =
      nullptr;  // the star meter; its parent's animator has "feverFollowBeat"
  engine::SceneObject* feverGlow = nullptr;  // shown while the meter drains in fever
  // The run controller's operations the display starts: the run at the tap, fever when the meter
  // is full.
  std::function<void()> onTapToPlay;
  std::function<void()> onMeterFull;

  // Bound to the tap-to-play control.
  void CLickToPlay();
  void ScorePlus(int points);
  void EatStar(int number);

  int score() const { return score_; }
  // Stars in the meter, and the stars that fill it (a third of the song's beats).
  int meterStars() const { return meterStars_; }
  int feverThreshold() const { return feverThreshold_; }
  // How long the full meter drains: the gaps of the fever's beats from where it filled.
  float drainSeconds() const { return drainSeconds_; }
  // The count the next dancer knocked over in fever scores as ("Combo x<n>"); a fever starts it
  // at 1.
  int feverCombo() const { return feverCombo_; }
  void addFeverCombo() { ++feverCombo_; }
  void restartFeverCombo() { feverCombo_ = 1; }
  // The fever is over: the meter counts from nothing again.
  void emptyMeter() { meterStars_ = 0; }

  // Set-ups, for tests.
  void setMeterStars(int stars) { meterStars_ = stars; }
  void setFeverThreshold(int stars) { feverThreshold_ = stars; }

 protected:
  void onStart() override;

 private:
  // Two thirds into the drain the meter's own animation wakes.
  engine::Routine wakeMeterLate();

  int score_ = 0;
  int meterStars_ = 0;
  int feverThreshold_ = 0;
  int feverLength_ = 0;
  float drainSeconds_ = 0.0f;
  int feverCombo_ = 1;
};
