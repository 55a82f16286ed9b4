#pragma once
// The run controller, on the runner: starts the run when the player taps to play, moves the
// runner forward every frame at a speed nudged so that it arrives at each beat group when the
// music reaches that beat, turns the player's horizontal drag into the character's lane, and
// advances the beat cursor at each arrival. Its parts do the rest, each over the run's shared
// state: the character's looks, the camera and screen effects, the checkpoint, the judging, the
// fever, and death, revival and the win.

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/transform_math.h"
#include "run/base/run_state.h"
#include "run/controller/character_looks.h"

namespace engine {
class FollowCamera;
class ParticleEffect;
class ScreenEffectsVolume;
}  // namespace engine
namespace Observer {
class EventDispatcher;
}
class Checkpoint;
class ControlMusic;
class DeathRevivalWin;
class Fever;
class Judging;
class RunEffects;
class RunPause;
class SpawnObject;
class UIGamePlayController;

// The scene's parts the run controller drives and the hooks to the result flow above it.
struct RunControllerLinks {
  ControlMusic& beatTrack;
  SpawnObject& trackBuilder;
  UIGamePlayController& hud;
  Observer::EventDispatcher& bus;
  // 3 s after the first death of the run.
  std::function<void()> offerContinue;
  // 3 s after a later death, 4.7 s after the win.
  std::function<void()> showResult;
};

class ControlMain : public engine::Component {
 public:
  // A beat is arrived at within 1 unit of its group.
  static constexpr float kArrivalDistance = 1.0f;
  // The precise sync changes the speed by at most this share of the base speed.
  static constexpr float kPreciseSpeedShare = 0.2f;

  ControlMain();
  ~ControlMain() override;

  // Scene inputs.
  engine::SceneObject* character = nullptr;  // steers sideways, a child of the runner
  CharacterDecorations decorations;
  float sensitivity = 0.1f;
  float lateralReach = 3.5f;  // the farthest the character steers from the centre line
  engine::FollowCamera* followCamera = nullptr;
  engine::SceneObject* cameraTarget = nullptr;
  engine::ScreenEffectsVolume* effectsVolume = nullptr;
  engine::ParticleEffect* starburst = nullptr;  // quickens in fever
  engine::SceneObject* hintMarker = nullptr;    // copied along the track by the first fever
  engine::SceneObject* startDecoration = nullptr;
  engine::SceneObject* endDecoration = nullptr;
  engine::SceneObject* fallenMarker = nullptr;  // shown while the character lies fallen
  engine::SceneObject* goalArch = nullptr;  // stands far ahead until shortly before the last beat
  engine::SceneObject* goalFlag = nullptr;
  engine::SceneObject* goalHolder = nullptr;

  // Makes the controller's parts over the scene's parts; the builder calls it once, with the
  // scene inputs set, before the scene starts.
  void connect(RunControllerLinks links);

  // The run.
  void StartGame();
  void CheckPosition();
  void EnemyRun();
  void TouchMovePlayer();
  void Move(float distance);
  void OnAnimationFinished(const std::string& moment);
  void GodMode();
  void MainDie();
  void ReadyRevival();
  void Revival();
  void Win();
  // The player's pause: the game's time and the song stand still until Resume, and nothing
  // steers; LeavePause lets time run again for the scene the pause screen opens.
  void Pause();
  void Resume();
  void LeavePause();

  // The music time: the song's playback position.
  float musicTime() const;
  // The gap before beat `index`, 0 past the last beat (a wait for a beat that does not exist).
  float gapBefore(int index) const;

  const RunState& state() const { return state_; }
  // The character's distance from the centre line now, and after the previous steering step.
  float lateralPosition() const { return lateral_; }
  float lateralBefore() const { return lateralBefore_; }
  // A finger is down and steering.
  bool dragging() const { return dragging_; }
  // Pixels of drag per unit of the steering's scale; a third of the screen's width is the reach.
  float pixelsPerDragUnit() const { return pixelsPerDragUnit_; }

  CharacterLooks& looks();
  Judging& judging();
  const Judging& judging() const;
  Fever& fever();
  Checkpoint& checkpoint();
  DeathRevivalWin& ending();

  // Set-ups, for tests.
  void setForwardSpeed(float speed) { state_.forwardSpeed = speed; }
  void setTimingError(float seconds) { state_.timingError = seconds; }
  void setCompletion(float share) { state_.completion = share; }
  // Fever counts as on, or the run as won, with nothing else of either.
  void setFeverOn(bool on) { state_.feverOn = on; }
  void setWon(bool won) { state_.won = won; }
  // The character `lateral` units off the centre line at once, as if it had steered there.
  void placeCharacter(float lateral);

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;

 private:
  struct Parts;

  // The dancers stand idle 0.1 s into the scene.
  engine::Routine idleSoon();
  // A drag across a third of the screen is the character's whole reach, on the window's width
  // now: it may have been resized since the run began.
  void followScreenWidth();
  void arrive();
  void closeBeatMark(int beat);
  // The speed of this step under the run's sync rule.
  float forwardSpeedNow() const;

  RunState state_;
  std::unique_ptr<Parts> parts_;
  ControlMusic* beatTrack_ = nullptr;
  SpawnObject* trackBuilder_ = nullptr;
  Observer::EventDispatcher* bus_ = nullptr;

  float dragUnitsAcrossReach_ = 0.0f;
  float pixelsPerDragUnit_ = 0.0f;
  bool dragging_ = false;
  float lastTouchX_ = 0.0f;
  float lateral_ = 0.0f;
  float lateralBefore_ = 0.0f;
  engine::vec3 recyclePoint_{0.0f};
};
