#pragma once
// The run scene's interface controller. The head-up display: the tap that starts the run, the
// running score, and the star meter that fills with collected stars and, when full, starts fever
// and drains over the fever's length. The result flow (continue offer, result panel, next song)
// belongs to the same class.

#include <memory>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

class AutoRound;

class UIGamePlayController : public engine::Component {
 public:
  static UIGamePlayController* Instance;

  // Scene inputs of the head-up display.
  engine::Text* scoreText = nullptr;  // has a UiAnimator with the state "score_anim"
  engine::Image* meterFill =
      nullptr;  // the star meter; its parent's animator has "feverFollowBeat"
  engine::SceneObject* feverGlow = nullptr;  // shown while the meter drains in fever
  // The score, the meter and the captions: hidden while the continue offer or the result panel
  // covers the screen, so none of their text shows through the panel's shade.
  engine::SceneObject* hudRoot = nullptr;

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

  // Result flow.
  float fillPersent = 0.0f;
  engine::SceneObject* panelContinue = nullptr;
  engine::SceneObject* btnNothank = nullptr;
  engine::SceneObject* panelContinue2 = nullptr;
  engine::SceneObject* panelReplay = nullptr;
  engine::Text* txtNameSong = nullptr;
  engine::Text* txtScore = nullptr;
  engine::SceneObject* btnPlayGameNewSong = nullptr;  // carries an Image
  engine::Text* txtNameNewSong = nullptr;
  AutoRound* autoRoundBtnView = nullptr;
  std::shared_ptr<engine::Sprite> spBtnPlay;
  std::shared_ptr<engine::Sprite> spBtnRewars;
  int idSongNew = 0;
  bool viewVideoUnlockSong = false;
  bool viewVideoContineu = false;
  engine::RoutineHandle continueRoutine;
  // Told to the player for a moment when a continue's video was asked for and none can be shown.
  engine::SceneObject* noVideoNotice = nullptr;

  // Bound to the tap-to-play control.
  void CLickToPlay();
  void ScorePlus(int points);
  void EatStar(int number);

  // The result flow: the continue offer after a first death, the result panel at the end (a
  // later death, a win), the continue for a rewarded video, and the next song.
  void PreGameOver();
  void GameOver();
  void GameContinue();
  void loadSongReward();
  void activeNewSong(int idSongNew);
  void OnCompleteVideoAds();
  void onCompleteFailed();

  // Bound to the controls of the result flow.
  void btnContinueClick();
  void btnNothankClick();
  void ClickContinue();
  void btnHomeClick();
  void btnShareClick();
  void btnRePlayClick();
  void btnPlayNewSongClick();
  void btnViewNewSongClick();

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  // Two thirds into the drain the meter's own animation wakes.
  engine::Routine wakeMeterLate();
  engine::Routine continueCountDown();
  // Asks the ad service for a rewarded video; false when none is ready.
  bool askForVideo();
  // Tells the player for a moment that no video can be shown.
  void showNoVideoNotice();

  int score_ = 0;
  int meterStars_ = 0;
  int feverThreshold_ = 0;
  int feverLength_ = 0;
  float drainSeconds_ = 0.0f;
  int feverCombo_ = 1;
};
