#pragma once
// The pause screen of a run: the pause button in the head-up display's corner, the back key, the
// pause key or the window losing the focus open it over whatever the run shows (the intro flight,
// tap to play, the running, a fever, a fallen character, the continue offer), and the run stands
// still under it. Resume counts in three beats at the song's tempo (held to 120–300 a minute, so
// that the count-in is neither a drag nor a blur) while the song is still, then the song and the
// run go on together; a run that was not moving (before the tap, a fallen character, the first
// fever's freeze) goes on at once. Retry plays the song again from the start, Home leaves for the
// song list. Settings opens the settings panel over the pause screen (the back key is then the
// panel's). Once the result panel is up there is nothing left to pause.

#include <functional>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Text;
}
class ControlMain;
class ControlMusic;

class PauseMenu : public engine::Component {
 public:
  static constexpr float kSlowestTempo = 120.0f;
  static constexpr float kFastestTempo = 300.0f;
  static constexpr int kCountInBeats = 3;

  // Scene inputs.
  ControlMain* controller = nullptr;
  const ControlMusic* beatTrack = nullptr;
  engine::SceneObject* pauseButton = nullptr;  // in a corner of the head-up display
  engine::SceneObject* overlay = nullptr;      // the pause screen
  engine::Text* countIn = nullptr;             // "3", "2", "1" over the still run
  engine::SceneObject* resultPanel = nullptr;  // once it shows, nothing pauses
  // The settings panel over the pause screen: opens it, and whether it is open.
  std::function<void()> openSettings;
  std::function<bool()> settingsOpen;

  enum class Showing { Nothing, PauseScreen, CountIn };
  Showing showing() const { return showing_; }

  // Opens the pause screen when the run can pause; true when it shows now.
  bool open();
  // The pause key (P, Escape, a gamepad's Start or B): opens the pause screen, or resumes from it.
  void pauseKey();
  // Whether the pause key does anything now: a gamepad's Start confirms where it does not.
  bool answersPauseKey() const;
  // The length of one beat of the count-in, in seconds.
  double countInBeatSeconds() const;

  // Bound to the controls.
  void btnPauseClick();
  void btnResumeClick();
  void btnPauseRetryClick();
  void btnPauseHomeClick();
  void btnPauseSettingsClick();

 protected:
  void onFrame() override;

 private:
  bool canPause() const;
  engine::Routine countInThenGo();
  void showPauseScreen(bool shown);

  Showing showing_ = Showing::Nothing;
  engine::RoutineHandle countInRoutine_;
};
