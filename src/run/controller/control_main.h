#pragma once
// The run controller, on the runner: starts the run when the player taps to play, moves the
// runner forward every frame at a speed nudged so that it arrives at each beat group when the
// music reaches that beat, turns the player's horizontal drag into the character's lane, advances
// the beat cursor at each arrival, judges items and dancers, runs fever, death, revival and the
// win, and plays the character's animations and the short camera and screen effects.
//
// Its parts live in several files: control_main.cpp (set-up, frame step, steering, arrival,
// effects), control_main_judging.cpp, control_main_fever.cpp, control_main_ending.cpp.

#include <string>
#include <vector>

#include "engine/animation_player.h"
#include "engine/component.h"
#include "engine/follow_camera.h"
#include "engine/particle_effect.h"
#include "engine/scene_object.h"
#include "engine/screen_effects.h"

class ControlMain : public engine::Component {
 public:
  static ControlMain* ins;

  // The judging windows, in world units between the character and an item or a dancer: dz along
  // the track, dx across it. Every bound is strict but the items' dx, which includes its bound.
  static constexpr float kItemWindowZ = 1.0f;      // dz < 1
  static constexpr float kPerfectX = 1.0f;         // dx <= 1: "Perfect!"
  static constexpr float kGoodX = 2.0f;            // dx <= 2: "Good!", stars only
  static constexpr float kDancerWindowZ = 1.0f;    // dz < 1 and
  static constexpr float kDancerWindowX = 2.0f;    // dx < 2: a dancer trips the character
  static constexpr float kFeverWindowZ = 1.5f;     // a dancer in fever layout is knocked over
  static constexpr float kFeverWindowX = 2.5f;     // within 1.5 by 2.5
  static constexpr float kArrivalDistance = 1.0f;  // a beat is arrived at within 1 unit of it

  // Scene inputs.
  engine::SceneObject* Player = nullptr;  // the character; its children are decorations by index
  float speedZ = 15.0f;
  float sensitivity = 0.1f;
  float MaxDistance = 3.5f;
  bool crossFade = false;
  engine::FollowCamera* vcam = nullptr;
  engine::SceneObject* target = nullptr;
  engine::ScreenEffectsVolume* volume = nullptr;
  engine::ParticleEffect* effStarburst = nullptr;
  engine::SceneObject* BallStart = nullptr;
  engine::SceneObject* BallEnd = nullptr;
  engine::SceneObject* bongLanOver = nullptr;
  engine::SceneObject* cotgon = nullptr;
  engine::SceneObject* obEndGame = nullptr;

  // Derived at set-up.
  engine::AnimationPlayer* anim = nullptr;
  float DistanceScale = 0.0f;
  float ScreenSwipeScale = 0.0f;
  engine::ChromaticAberration* chromaticAberration = nullptr;

  // Run state.
  bool startPos = false;
  bool checkDie = true;
  bool imGod = false;
  bool win = false;
  int idbit = 0;
  int totalBeat = 0;
  float TimeError = 0.0f;
  bool isTranslate = false;
  float prePos = 0.0f;
  float MainPosX = 0.0f;
  float temp = 0.0f;
  bool check = false;
  bool shake = false;
  engine::vec3 posGround{0.0f};

  // Judging.
  std::vector<engine::SceneObject*> CheckCollision;
  int loaiStar = 0;
  engine::SceneObject* obStar = nullptr;
  engine::vec3 posStar{0.0f};
  bool isStar = false;
  bool isShield = false;

  // Fever.
  int CheckHangGod = 0;

  // Checkpoints and result.
  float timeTemp = 0.0f;
  engine::vec3 posTemp{0.0f};
  engine::SceneObject* obStarTemp = nullptr;
  float timeMusic = 0.0f;
  engine::vec3 posSave{0.0f};
  std::vector<engine::SceneObject*> delayObject;
  engine::SceneObject* obTemp = nullptr;
  int demXemvideo = 0;

  // The run.
  void StartGame();
  void CheckPosition();
  void EnemyRun();
  void TouchMovePlayer();
  void Move(float distance);
  void followScreenWidth();
  void OnAnimationFinished(const std::string& animator);
  // Judging.
  void AddObjectInCheckCollision();
  void RemoveObjectInCheckCollision();
  void fxStarPerfect(engine::SceneObject& ob);
  void fxStar(engine::SceneObject& ob);
  // Fever.
  void GodMode();
  void delayGod();
  void delayFever();
  void TurnOffGodMode();
  // Death, revival, win.
  void Save();
  void MainDie();
  void ReadyRevival();
  void Revival();
  void Win();

  // The music time: the song's playback position.
  float musicTime() const;
  // The gap before beat `index`, 0 past the last beat (a wait for a beat that does not exist).
  float gapBefore(int index) const;

 protected:
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  engine::Routine ChangeAnim(int index);
  engine::Routine ShakeCamera();
  engine::Routine ChangeChromatic();
  engine::Routine delay();
  engine::Routine delayTutorial();
  engine::Routine SaveTemp();
  engine::Routine delayDie();
  engine::Routine DelayRun();
  engine::Routine delayWin();

  void judgeItem();
  void judgeDancers();
  void arrive();
  void startShake();
  void placeHintMarker(float z);
  void showChild(int index, bool shown);

  // The group whose item is judged, and its item once collected: the first group is made the
  // judged one twice (when the track is laid and at the first arrival), and its item counts once.
  engine::SceneObject* judgedGroup_ = nullptr;
  engine::SceneObject* collectedItem_ = nullptr;
};
