#pragma once
// The character's looks: the clip it plays at each moment of the run, the roll a quick sideways
// step plays, and the decorations the run shows and hides on it.

#include <string>

#include "engine/routine.h"

namespace engine {
class AnimationPlayer;
class Component;
class SceneObject;
}  // namespace engine
struct RunState;

// The character's decorations.
struct CharacterDecorations {
  engine::SceneObject* feverAura = nullptr;        // glows round it in fever
  engine::SceneObject* runTrail = nullptr;         // streaks behind it; hidden while it is down
  engine::SceneObject* feverLook = nullptr;        // rings its feet in fever
  engine::SceneObject* normalLook = nullptr;       // rings its feet out of fever
  engine::SceneObject* victoryEffect = nullptr;    // the confetti of a win
  engine::SceneObject* rollRightEffect = nullptr;  // while a roll plays
  engine::SceneObject* rollLeftEffect = nullptr;
  engine::SceneObject* feverEffect = nullptr;   // the burst as fever starts
  engine::SceneObject* shieldBubble = nullptr;  // while a soda can's shield holds
};

class CharacterLooks {
 public:
  CharacterLooks(engine::Component& host, engine::SceneObject* character,
                 const CharacterDecorations& decorations, const RunState& run);

  // The clip of a moment of the run: "run", "dance", "fall", "idle", "endgame", "left" or
  // "right"; any other moment plays the empty clip name.
  void playMoment(const std::string& moment);
  void play(const std::string& clip);
  void play(int clip);
  // A step sideways of more than 0.2 units rolls that way, unless a roll plays, fever is on or the
  // run is won.
  void rollAfterStep(float from, float to);
  // Shows or hides a decoration; nothing when the scene has none.
  static void show(engine::SceneObject* decoration, bool shown);

  bool rolling() const { return rolling_; }
  engine::AnimationPlayer* animation() const { return animation_; }
  const CharacterDecorations& decorations() const { return decorations_; }

  // Set-up, for tests: a roll holds without playing.
  void setRolling(bool rolling) { rolling_ = rolling; }

 private:
  // The rolls' clips, by index in the character's clip list.
  static constexpr int kRollRight = 7;
  static constexpr int kRollLeft = 10;

  engine::Routine roll(int clip);

  engine::Component& host_;
  engine::AnimationPlayer* animation_ = nullptr;
  CharacterDecorations decorations_;
  const RunState& run_;
  bool rolling_ = false;
};
