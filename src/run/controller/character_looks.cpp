/*
 * Turns moments and sideways steps of the run into clips on the character's animation player,
 * looked up once at construction; without one, no clip plays. A roll is a routine on the host
 * component that holds `rolling_` until it ends, which keeps further steps from starting another.
 * The run's state is only read here.
 */
#include "run/controller/character_looks.h"

#include <utility>

#include "engine/animation_player.h"
#include "engine/component.h"
#include "engine/scene_object.h"
#include "run/base/run_state.h"

CharacterLooks::CharacterLooks(engine::Component& host, engine::SceneObject* character,
                               const CharacterDecorations& decorations, const RunState& run)
    : host_(host),
      animation_(character ? character->getComponent<engine::AnimationPlayer>() : nullptr),
      decorations_(decorations),
      run_(run) {}

void CharacterLooks::playMoment(const std::string& moment) {
  static const std::pair<const char*, const char*> clips[] = {
      {"run", "MainRun"},     {"dance", "Dance"},    {"fall", "Fall"},       {"idle", "idle"},
      {"endgame", "victory"}, {"left", "Roll_left"}, {"right", "Roll_right"}};
  std::string clip;
  for (auto& [key, name] : clips)
    if (moment == key) clip = name;
  if (animation_) animation_->play(clip);
}

void CharacterLooks::play(const std::string& clip) {
  if (animation_) animation_->play(clip);
}

void CharacterLooks::play(int clip) {
  if (animation_) animation_->play(clip);
}

void CharacterLooks::show(engine::SceneObject* decoration, bool shown) {
  if (decoration) decoration->setActive(shown);
}

void CharacterLooks::rollAfterStep(float from, float to) {
  if (rolling_ || run_.feverOn || run_.won) return;
  // The 0.2 margin makes the two tests exclusive: 0 to 0.3 rolls right, 0.3 to 0 left, 0 to 0.1
  // neither.
  if (from < to - 0.2f) host_.startRoutine(roll(kRollRight));
  if (from > to + 0.2f) host_.startRoutine(roll(kRollLeft));
}

engine::Routine CharacterLooks::roll(int clip) {
  rolling_ = true;
  if (animation_) animation_->play(clip);
  engine::SceneObject* effect =
      clip == kRollRight ? decorations_.rollRightEffect : decorations_.rollLeftEffect;
  show(effect, true);
  // Read after `play`, so that it measures the roll's clip; a 0.8 s clip gives a wait of 0.7 s.
  const float length = animation_ ? animation_->currentClipLength() : 0.0f;
  co_await engine::waitSeconds(length - 0.1f);
  show(effect, false);
  // The state may have changed during the wait: a death or fever must not be overridden by the
  // running clip.
  if (!run_.dead && !run_.feverOn && animation_) animation_->play("MainRun");
  rolling_ = false;
}
