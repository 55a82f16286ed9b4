/*
 * Decides by distance what the character collects and which dancers it touches.
 * AddObjectInCheckCollision copies the front group's dancers, item and pattern into the judged
 * state; judgeItem and judgeDancers then test that state against the character's place. A soda
 * collected in judgeItem sets the shield that judgeDancers later uses up. Collecting a star can
 * start a fever in the middle of judgeItem, which replaces the judged state while it is being
 * worked on.
 */
#include "run/controller/judging.h"

#include <algorithm>

#include <cmath>

#include "engine/component.h"
#include "engine/game_events.h"
#include "engine/particle_effect.h"
#include "engine/platform_services.h"
#include "engine/world.h"
#include "run/base/run_state.h"
#include "run/controller/character_looks.h"
#include "run/controller/checkpoint.h"
#include "run/controller/run_effects.h"
#include "run/crowd/enemy.h"
#include "run/crowd/reset_enemy.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/track/spawn_object.h"

Judging::Judging(engine::Component& host, RunState& run, SpawnObject& trackBuilder,
                 UIGamePlayController& hud, Checkpoint& checkpoint, CharacterLooks& looks,
                 RunEffects& effects, engine::SceneObject* character)
    : host_(host),
      run_(run),
      trackBuilder_(trackBuilder),
      hud_(hud),
      checkpoint_(checkpoint),
      looks_(looks),
      effects_(effects),
      character_(character) {}

// The character steers sideways while the host stays on the centre line, so the host's place is
// only a fallback when no character was given.
engine::vec3 Judging::characterPlace() const {
  return character_ ? character_->position() : host_.object().position();
}

// Dancers are added to those already judged, so a change of group needs
// RemoveObjectInCheckCollision first. With an empty queue the judged state stays as it was.
void Judging::AddObjectInCheckCollision() {
  if (trackBuilder_.groupsAhead().empty()) return;
  engine::SceneObject* groupObject = trackBuilder_.groupsAhead()[0];
  auto* group = groupObject->getComponent<ResetEnemy>();
  if (!group) return;
  for (auto* dancer : group->dancers) judgedDancers_.push_back(dancer);
  judgedPattern_ = group->pattern();
  engine::SceneObject* item = group->activeItem();
  // Compared before judgedGroup_ is overwritten. If the first group's item was taken between its
  // two calls, group and item both match and the judged item stays null; a different group clears
  // the memory, so its item counts.
  const bool sameItemAgain = groupObject == judgedGroup_ && item == collectedItem_;
  if (groupObject != judgedGroup_) collectedItem_ = nullptr;
  judgedGroup_ = groupObject;
  judgedItem_ = sameItemAgain ? nullptr : item;
  if (item) {
    // judgeItem measures against this stored place, not against where the item moves later.
    judgedItemPlace_ = item->position();
    judgedItemIsStar_ = item->name() == "star";
  }
}

void Judging::RemoveObjectInCheckCollision() {
  judgedDancers_.clear();
}

// Needs a judged item: the pointer is used without a check. An item out of reach stays judged and
// is tried again at the next call.
void Judging::judgeItem() {
  // An item nobody can see (the hidden carrier of a fever layout, after the fever) is not taken.
  if (!judgedItem_->activeInHierarchy()) return;
  const engine::vec3 character = characterPlace();
  const float along = std::fabs(character.z - judgedItemPlace_.z);
  const float across = std::fabs(character.x - judgedItemPlace_.x);
  if (along >= kItemWindowZ) return;
  // A star that fills the meter starts fever inside EatStar, which makes the next group the
  // judged one: the popup and the report keep to the item taken here.
  const engine::vec3 at = judgedItemPlace_;
  const bool star = judgedItemIsStar_;
  engine::SceneObject* item = judgedItem_;
  // Called last in each branch, so the score it reports already includes the points for this item.
  // The grade's first letter picks the star's mark.
  auto collected = [&](const char* grade) {
    // The item of the group arrived at last, the beat before the cursor (the first group's
    // before the first arrival).
    const auto beat = static_cast<std::size_t>(std::max(run_.beatCursor - 1, 0));
    if (beat < run_.beatMarks.size())
      run_.beatMarks[beat] =
          !star ? BeatMark::Soda : (grade[0] == 'P' ? BeatMark::Perfect : BeatMark::Good);
    host_.events().report("item", {{"grade", engine::event::text(grade)},
                                   {"kind", engine::event::text(star ? "star" : "soda")},
                                   {"score", engine::event::integer(hud_.score())}});
  };
  // For an item at x 2, a character at x 1.2 is 0.8 away and gets "Perfect!"; at x 0.5 it is 1.5
  // away, which is "Good!" for a star and nothing for a soda.
  if (across <= kPerfectX) {
    // Has to come before EatStar, which may put another group's item in judgedItem_.
    collectEffect(trackBuilder_.perfectBurst, *judgedItem_);
    if (star) {
      hud_.EatStar(1);
      trackBuilder_.PointFly("Perfect!", at, 0);
      hud_.ScorePlus(2);
      checkpoint_.take(judgedItem_);
    } else {
      trackBuilder_.PointFly("Perfect!", at, 0);
      hud_.ScorePlus(2);
      // A flag, not a count: a second soda while shielded adds no second shield.
      shielded_ = true;
      CharacterLooks::show(looks_.decorations().shieldBubble, true);
    }
    collectedItem_ = item;
    judgedItem_ = nullptr;
    collected("Perfect!");
  } else if (across <= kGoodX && star) {
    collectEffect(trackBuilder_.starBurst, *judgedItem_);
    hud_.EatStar(1);
    trackBuilder_.PointFly("Good!", at, 1);
    hud_.ScorePlus(1);
    checkpoint_.take(judgedItem_);
    collectedItem_ = item;
    judgedItem_ = nullptr;
    collected("Good!");
  }
}

void Judging::collectEffect(engine::SceneObject* burst, engine::SceneObject& item) {
  host_.world().platform().vibrate(20);
  const engine::vec3 at = item.position();
  if (burst) burst->setPosition({at.x, 0.0f, at.z});
  trackBuilder_.StarFly(at);
  // Hiding the item also makes judgeItem pass over it from now on.
  item.setActive(false);
  if (burst)
    if (auto* fx = burst->getComponent<engine::ParticleEffect>()) fx->play();
}

// Tells three cases apart: an empty queue, a fever group, and an ordinary group, the only one that
// can return true.
bool Judging::judgeDancers() {
  if (judgedDancers_.empty()) return false;
  const engine::vec3 character = characterPlace();
  // A hidden dancer (one a reset put away, the lead of a sweeping item) touches nobody.
  auto within = [&](engine::SceneObject* dancer, float alongWindow, float acrossWindow) {
    if (!dancer->activeInHierarchy()) return false;
    const engine::vec3 at = dancer->position();
    return std::fabs(character.z - at.z) < alongWindow &&
           std::fabs(character.x - at.x) < acrossWindow;
  };
  auto inFeverLine = [](engine::SceneObject* dancer) {
    auto* crowdDancer = dancer->getComponent<Enemy>();
    return crowdDancer && crowdDancer->inFeverLine();
  };

  if (trackBuilder_.groupsAhead().empty()) {
    // The last group has left the queue: only its fever dancers can still be knocked over.
    for (std::size_t i = 0; i < judgedDancers_.size();) {
      engine::SceneObject* dancer = judgedDancers_[i];
      if (inFeverLine(dancer) && within(dancer, kDancerWindowZ, kDancerWindowX)) {
        // inFeverLine has already found the Enemy component, so it is there to call.
        dancer->getComponent<Enemy>()->EnemyDie();
        judgedDancers_.erase(judgedDancers_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    return false;
  }
  // The first dancer's layout stands for the whole group. The wider window applies here: a dancer
  // 1.2 along and 2.3 across is knocked over, though out of fever it would be missed.
  if (inFeverLine(judgedDancers_[0])) {
    for (std::size_t i = 0; i < judgedDancers_.size();) {
      engine::SceneObject* dancer = judgedDancers_[i];
      if (within(dancer, kFeverWindowZ, kFeverWindowX)) {
        effects_.shake();
        if (auto* crowdDancer = dancer->getComponent<Enemy>()) crowdDancer->EnemyDie();
        // Each dancer leaves the list once hit, so it scores once; the index stays, as the next
        // dancer has moved into its slot.
        judgedDancers_.erase(judgedDancers_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    return false;
  }
  if (judgedPattern_ == ResetEnemy::kSweepingItem) return false;
  // Only the first dancer, or the first two of a pair, can trip the character, so the order of the
  // group's dancers matters.
  const std::size_t judged = judgedPattern_ == ResetEnemy::kPair ? 2 : 1;
  for (std::size_t i = 0; i < judged && i < judgedDancers_.size(); ++i) {
    engine::SceneObject* dancerObject = judgedDancers_[i];
    if (!within(dancerObject, kDancerWindowZ, kDancerWindowX)) continue;
    auto* dancer = dancerObject->getComponent<Enemy>();
    if (shielded_) {
      CharacterLooks::show(looks_.decorations().shieldBubble, false);
      shielded_ = false;
      effects_.shake();
      if (dancer) dancer->EatItem();
      // The whole group is dropped, or another of its dancers, or the same one at the next call,
      // could still kill now that the shield is gone.
      judgedDancers_.clear();
      host_.events().report("shield_used");
      return false;
    }
    if (dancer) dancer->Fall();
    run_.dead = true;
    return true;
  }
  return false;
}
