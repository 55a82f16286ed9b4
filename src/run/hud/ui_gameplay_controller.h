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

  // Head-up display.
  int score = 0;
  engine::Text* txtScore1 = nullptr;  // has a UiAnimator with the state "score_anim"
  engine::Image* imgFill = nullptr;   // the star meter; its parent's animator has "feverFollowBeat"
  int beat = 0;
  int beatGod = 0;
  int beatOnGod = 0;
  float timeGod = 0.0f;
  engine::SceneObject* starFever = nullptr;
  // The score, the meter and the captions: hidden while the continue offer or the result panel
  // covers the screen, so none of their text shows through the panel's shade.
  engine::SceneObject* hudRoot = nullptr;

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
  void ScorePlus(int i);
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
  engine::Routine checkTime();
  engine::Routine continueCountDown();
  // Asks the ad service for a rewarded video; false when none is ready.
  bool askForVideo();
  // Tells the player for a moment that no video can be shown.
  void showNoVideoNotice();
};
