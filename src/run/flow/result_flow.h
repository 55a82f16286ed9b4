#pragma once
// The run's result flow: after the first death of a run a continue is offered for a rewarded
// video (3 s without the way out, 3 s with it); the result panel, after a later death or the win,
// stores the best score, shows an interstitial and offers the next song, which can be previewed,
// unlocked by video and played.

#include <memory>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/sprite.h"

namespace engine {
class Text;
}
class AdmodController;
class AutoRound;
class ControlMain;
class ControlMusic;
class RunChart;
class SoundManager;
class UIGamePlayController;

class ResultFlow : public engine::Component {
 public:
  // Scene inputs: the parts it talks to, the music player and the ad service.
  UIGamePlayController* hud = nullptr;
  ControlMain* controller = nullptr;
  SoundManager* musicPlayer = nullptr;
  AdmodController* ads = nullptr;
  // The head-up display, hidden while a panel covers the screen, so none of its text shows
  // through the panel's shade.
  engine::SceneObject* hudRoot = nullptr;
  // The panels and what they show.
  engine::SceneObject* continueOffer = nullptr;
  engine::SceneObject* noThanksButton = nullptr;
  engine::SceneObject* continueTap = nullptr;  // once the video has paid out
  engine::SceneObject* resultPanel = nullptr;
  engine::Text* songName = nullptr;
  engine::Text* resultScore = nullptr;
  engine::Text* againstBest = nullptr;  // "new best", "12 below your best"
  RunChart* chart = nullptr;            // folded out from the result panel
  const ControlMusic* beatTrack = nullptr;
  engine::Text* nextSongName = nullptr;
  engine::SceneObject* nextSongButton = nullptr;  // carries an Image
  AutoRound* previewSpinner = nullptr;
  std::shared_ptr<engine::Sprite> playSprite;   // the next song's button: play it
  std::shared_ptr<engine::Sprite> videoSprite;  // ... or unlock it with a video
  // Told to the player for a moment when a video was asked for and none can be shown.
  engine::SceneObject* noVideoNotice = nullptr;

  // The continue offer after a first death, the result panel at the end (a later death, a win),
  // the continue for a rewarded video, and the next song.
  void PreGameOver();
  void GameOver();
  void GameContinue();
  void loadSongReward();
  void activeNewSong(int song);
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

  // The song the result panel offers next, and what a video asked for now pays for.
  int nextSong() const { return nextSong_; }
  bool videoForUnlock() const { return videoForUnlock_; }
  bool videoForContinue() const { return videoForContinue_; }

 private:
  engine::Routine offerForAWhile();
  // Asks the ad service for a rewarded video; false when none is ready.
  bool askForVideo();
  // Tells the player for a moment that no video can be shown.
  void showNoVideoNotice();
  // The run's row in the history, the line against the best before it, and the chart.
  void recordRun(int song, int score, float completion);

  engine::RoutineHandle offer_;
  int nextSong_ = 0;
  bool videoForUnlock_ = false;
  bool videoForContinue_ = false;
  bool runRecorded_ = false;
};
