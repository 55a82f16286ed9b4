/*
 * Drives the pause screen through the states in showing_: nothing, the pause screen and the
 * count-in. The button and the key both lead to open(), which pauses the controller. Resuming a
 * moving run goes through the count-in routine, and the controller resumes only when that ends.
 * Retry and Home leave the pause before they load a scene.
 */
#include "run/flow/pause_menu.h"

#include <algorithm>
#include <string>

#include "engine/game_events.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "game/scene_indices.h"
#include "run/controller/control_main.h"
#include "run/track/control_music.h"

namespace {

void show(engine::SceneObject* part, bool shown) {
  if (part) part->setActive(shown);
}

}  // namespace

bool PauseMenu::canPause() const {
  if (!controller || showing_ != Showing::Nothing) return false;
  if (resultPanel && resultPanel->activeSelf()) return false;
  return !world().scenes().loadPending();
}

bool PauseMenu::answersPauseKey() const {
  return showing_ != Showing::Nothing || canPause();
}

bool PauseMenu::open() {
  // The controller is still paused here, so Pause() is not called again. Were the routine left
  // running, its end would resume the run under the open screen.
  if (showing_ == Showing::CountIn) {
    // Paused again during the count-in: the run has not gone on yet, the screen comes back.
    stopRoutine(countInRoutine_);
    show(countIn ? &countIn->object() : nullptr, false);
    showPauseScreen(true);
    return true;
  }
  // When the screen is already open this returns true and changes nothing.
  if (!canPause()) return showing_ == Showing::PauseScreen;
  controller->Pause();
  showPauseScreen(true);
  return true;
}

void PauseMenu::pauseKey() {
  if (showing_ == Showing::PauseScreen)
    btnResumeClick();
  else
    open();
}

void PauseMenu::showPauseScreen(bool shown) {
  showing_ = shown ? Showing::PauseScreen : Showing::Nothing;
  show(overlay, shown);
  show(pauseButton, !shown);
}

double PauseMenu::countInBeatSeconds() const {
  const float tempo = beatTrack ? beatTrack->tempo() : 0.0f;
  // A tempo of 150 gives 0.4 s a beat. With no beat track the tempo of 0 is raised to the slowest,
  // which gives 0.5 s.
  return 60.0 / std::clamp(tempo, kSlowestTempo, kFastestTempo);
}

void PauseMenu::btnPauseClick() {
  open();
}

void PauseMenu::btnResumeClick() {
  if (showing_ != Showing::PauseScreen) return;
  showPauseScreen(false);
  // A runner that stood still goes on standing still: nothing comes at it on a beat.
  const RunState& run = controller->state();
  if (!run.moving || run.dead) {
    controller->Resume();
    return;
  }
  showing_ = Showing::CountIn;
  // showPauseScreen(false) has just brought the button back, so it is hidden again until the count
  // ends.
  show(pauseButton, false);
  countInRoutine_ = startRoutine(countInThenGo());
}

engine::Routine PauseMenu::countInThenGo() {
  const double beat = countInBeatSeconds();
  events().report("count_in", {{"beat", engine::event::real(static_cast<float>(beat))}});
  show(countIn ? &countIn->object() : nullptr, true);
  for (int left = kCountInBeats; left > 0; --left) {
    if (countIn) countIn->text = std::to_string(left);
    co_await engine::waitRealSeconds(beat);
  }
  show(countIn ? &countIn->object() : nullptr, false);
  show(pauseButton, true);
  showing_ = Showing::Nothing;
  controller->Resume();
}

void PauseMenu::btnPauseRetryClick() {
  if (showing_ != Showing::PauseScreen) return;
  controller->LeavePause();
  world().scenes().loadScene(world().scenes().activeBuildIndex());
}

void PauseMenu::btnPauseHomeClick() {
  if (showing_ != Showing::PauseScreen) return;
  controller->LeavePause();
  world().scenes().loadScene(scenes::kListSongSceneName);
}

void PauseMenu::onFrame() {
  if (settingsOpen && settingsOpen()) return;  // the back key closes the settings first
  if (input().keyHeld(engine::Key::Back) || input().keyHeld(engine::Key::Pause)) pauseKey();
}

void PauseMenu::btnPauseSettingsClick() {
  // The settings open only from the pause screen, so not during the count-in.
  if (showing_ == Showing::PauseScreen && openSettings) openSettings();
}
