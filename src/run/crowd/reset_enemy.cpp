/*
 * Lays out one beat group and then sends its parts along. A reset puts the dancers back and picks
 * the star or the soda can for the builder's current beat. The layout starts from the last item
 * lane kept in the builder and writes a newly stepped lane back, so the order in which groups are
 * laid out shapes the lanes. MoveToPlayer then starts the walk that the drawn pattern calls for.
 * The fever event turns the group into a line of dancers until the next reset.
 */
#include "run/crowd/reset_enemy.h"

#include "engine/animation_player.h"
#include "engine/game_events.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "run/base/event_dispatcher.h"
#include "run/crowd/enemy.h"
#include "run/track/control_music.h"
#include "run/track/spawn_object.h"

using engine::vec3;

namespace {

// An item that moves steps one unit either way from the last item's lane.
constexpr std::array<int, 2> kLaneSteps{-1, 1};

void setLocalX(engine::SceneObject& object, float x) {
  const vec3 at = object.localPosition();
  object.setLocalPosition({x, at.y, at.z});
}

}  // namespace

void ResetEnemy::onStart() {
  // The speed is drawn once, for the item that is the carrier's first child at this moment; a
  // later swap between star and soda can draws no new one.
  if (!feverLayout_ && itemCarrier && activeItem())
    if (auto* idle = activeItem()->getComponent<engine::AnimationPlayer>())
      idle->speed = world().random().range(1.0f, 2.0f);
  bus->RegisterListener(
      EventID::ResetDefault,
      {this, "ResetDefault", [this](const Observer::EventParam&) { ResetDefault(); }});
  bus->RegisterListener(
      EventID::EnemyGod,
      {this, "ChangeGodEnemy", [this](const Observer::EventParam&) { ChangeGodEnemy(); }});
  bus->RegisterListener(EventID::Revival,
                        {this, "Revival", [this](const Observer::EventParam&) { Revival(); }});
  // The homes have to be read before RandomPosition moves the lead dancer, because every later
  // reset puts the dancers back on them.
  homePositions_.clear();
  for (auto* dancer : dancers) homePositions_.push_back(dancer->localPosition());
  startCount_ = 1;
  RandomPosition();
  sodaBeats_ = beatTrack->sodaBeats();
}

void ResetEnemy::onEnable() {
  // The first activation does nothing here: the first start lays the group out.
  if (startCount_ == 0) return;
  ResetDefault();
  // ResetDefault leaves itemLane_ alone, so the "reset" report still carries the lane of the
  // previous layout until this call runs.
  invoke("RandomPosition", 0.1f, [this] { RandomPosition(); });
}

void ResetEnemy::ResetDefault() {
  SpawnObject& builder = *trackBuilder;
  for (std::size_t i = 0; i < dancers.size(); ++i) {
    engine::SceneObject& dancerObject = *dancers[i];
    auto* dancer = dancerObject.getComponent<Enemy>();
    if (dancer) dancer->rejoinCrowd();
    if (i < homePositions_.size()) dancerObject.setLocalPosition(homePositions_[i]);
    if (dancer && dancer->dangerRing) dancer->dangerRing->setActive(true);
    // Only the lead dancer starts out visible; the pair pattern and the fever line switch on the
    // others.
    dancerObject.setActive(i == 0);
  }
  pattern_ = 0;
  feverLayout_ = false;
  // A sweeping item restarts its own movement on completion, so without this it would go on
  // sweeping through the group's next use.
  world().tweens().killAll(itemCarrier->id());

  const int beat = builder.spawnCursor();
  if (beat == sodaBeats_[0] || beat == sodaBeats_[1] || beat == sodaBeats_[2]) {
    starItem->setActive(false);
    sodaItem->setActive(true);
    // activeItem() reads child 0 of the carrier, so the order of the siblings has to change along
    // with the visibility.
    sodaItem->setAsFirstSibling();
    if (sodaMarker) sodaMarker->setActive(true);
  } else {
    starItem->setActive(true);
    sodaItem->setActive(false);
    starItem->setAsFirstSibling();
    if (sodaMarker) sodaMarker->setActive(false);
  }

  // A negative number means this beat has no milestone; any other is the index into the builder's
  // milestoneSprites.
  if (const int milestone = builder.takeMilestone(beat); milestone >= 0) {
    if (milestoneMarker) {
      milestoneMarker->setActive(true);
      if (auto* sprite = milestoneMarker->getComponent<engine::SpriteRenderer>())
        sprite->sprite = builder.milestoneSprites[static_cast<std::size_t>(milestone)];
    }
  } else if (milestoneMarker) {
    milestoneMarker->setActive(false);
  }

  itemCarrier->setActive(true);
  // A pair pulls the two ends in to 0.4, so each reset has to spread them again.
  ChangeTargetMove(builder.narrowDancerSpread());
  reportLayout("reset");
}

void ResetEnemy::reportLayout(const char* phase) {
  if (!events().listening()) return;
  const SpawnObject& builder = *trackBuilder;
  // Stays null in the report unless the marker is shown and has a sprite to name.
  engine::event::Value milestone = engine::event::Null{};
  if (milestoneMarker && milestoneMarker->activeSelf())
    if (auto* sprite = milestoneMarker->getComponent<engine::SpriteRenderer>();
        sprite && sprite->sprite)
      milestone = engine::event::text(sprite->sprite->name);
  events().report("group", {{"phase", engine::event::text(phase)},
                            {"idbit", engine::event::integer(builder.spawnCursor())},
                            {"posXStar", engine::event::real(itemLane_)},
                            {"posStar", engine::event::real(builder.lastItemLane())},
                            {"loai", engine::event::integer(pattern_)},
                            {"leadX", engine::event::real(dancers[0]->localPosition().x)},
                            {"soda", sodaItem->activeSelf()},
                            {"milestone", milestone},
                            {"_hard", engine::event::real(builder.dancerSpread())}});
}

void ResetEnemy::ChangeTargetMove(float spread) {
  leftEnd->setLocalPosition({-spread, 0.142f, 0.019f});
  rightEnd->setLocalPosition({spread, 0.142f, 0.019f});
}

void ResetEnemy::RandomPosition() {
  layOut();
  reportLayout("layout");
}

void ResetEnemy::layOut() {
  SpawnObject& builder = *trackBuilder;
  engine::Random& rng = world().random();
  const int beat = builder.spawnCursor();
  const float gap = beatTrack->gapBefore(beat);
  float lane = builder.lastItemLane();

  // 1. The item's lane: beats under half a second apart keep it; otherwise it steps sideways,
  // drifting back from the edges.
  if (gap < 0.5f) {
    // The builder's lane is unchanged, so nothing is written back, and the false flag also rules
    // out the patterns below.
    itemLane_ = lane;
    itemMoved_ = false;
  } else {
    // An item on the edge comes one unit in and leaves a note for the next layout to continue
    // inward. For example, lane 3 gives 2 now; a drift of 0.8 next time gives 1.2 and clears the
    // note.
    if (lane >= 3.0f) {
      edgeDrift_ = 1;
      lane -= 1.0f;
    } else if (lane <= -3.0f) {
      edgeDrift_ = 2;
      lane += 1.0f;
    } else if (edgeDrift_ != 0) {
      float drift = rng.range(0.5f, 1.0f);
      lane = edgeDrift_ == 1 ? lane - drift : lane + drift;
      edgeDrift_ = 0;
    } else {
      const float from = lane;
      lane = from + static_cast<float>(kLaneSteps[static_cast<std::size_t>(rng.range(0, 2))]);
      // Redraws until the step stays within the track: from 2.5 a step of +1 gives 3.5 and is
      // refused, while -1 gives 1.5. The loop can end because the start lies strictly between -3
      // and 3 here, so at least one of the steps fits.
      while (lane > 3.0f || lane < -3.0f)
        lane = from + static_cast<float>(kLaneSteps[static_cast<std::size_t>(rng.range(0, 2))]);
      edgeDrift_ = 0;
    }
    itemLane_ = lane;
    builder.setLastItemLane(lane);
    itemMoved_ = true;
  }

  // 2. The item carrier.
  itemCarrier->setLocalPosition({itemLane_, 0.0f, 0.0f});

  // 3. The lead dancer starts on the far side of the item.
  const float x = itemLane_;
  float leadStart;
  // Near a side the lead starts at least 3 units from the item: for x = -2 it is placed between 1
  // and 3.5, for x = 2 between -3.5 and -1.
  if (x <= -1.5f) {
    leadStart = rng.range(x + 3.0f, 3.5f);
  } else if (x >= 1.5f) {
    leadStart = rng.range(-3.5f, x - 3.0f);
  } else if (rng.range(0, 2) == 1) {
    leadStart = rng.range(x + 3.0f, 3.5f);
  } else {
    leadStart = rng.range(-3.5f, x - 3.0f);
  }
  dancers[0]->setLocalPosition({leadStart, kDancerHeight, 0.0f});
  // Turning works from world positions, so it comes after both the carrier and the dancer have
  // been placed.
  RotateEnemy(*itemCarrier, *dancers[0]);

  // 4. Patterns, from the eleventh beat on, when the item moved.
  if (beat <= 10 || !itemMoved_) return;
  const int draw = rng.range(0, 5);
  if (x > -1.5f && x < 1.5f) {
    // In the middle lanes one draw in five makes a pair, and the others leave the plain pattern.
    // The draw 1 does not mean a sliding item here.
    if (draw != 1) return;
    ChangeTargetMove(0.4f);
    pattern_ = kPair;
    dancers[1]->setActive(true);
    // Mirrors the lead about the item: with x = 0.5 and the lead at -3 the second dancer stands at
    // 4, both 3.5 away.
    dancers[1]->setLocalPosition({2.0f * x - leadStart, kDancerHeight, 0.0f});
    RotateEnemy(*itemCarrier, *dancers[1]);
    return;
  }
  pattern_ = draw;
  if (draw == kSweepingItem) {
    dancers[0]->setActive(false);
    StarMove();
  } else if (draw == kSlidingItem) {
    // The slide's ends are fixed now as world points at the group's own z. The other patterns read
    // the end objects only when the walk begins.
    const vec3 groupAt = object().position();
    const vec3 left = leftEnd->position();
    const vec3 right = rightEnd->position();
    slideLeftEnd_ = {left.x, left.y, groupAt.z};
    slideRightEnd_ = {right.x, right.y, groupAt.z};
    // The carrier starts 3 units towards the other side while itemLane_ keeps the goal: an item
    // for lane -2 starts at 1, and MoveToPlayer slides it back to -2.
    setLocalX(*itemCarrier, x <= -1.5f ? x + 3.0f : x - 3.0f);
  }
}

// Each round trip calls this again, so the sweep lasts until a reset kills the carrier's tweens. A
// leg takes 1.5 s whatever its length, so the first one, from the item's lane, is slower than the
// full crossings.
void ResetEnemy::StarMove() {
  auto& tweens = world().tweens();
  tweens.moveLocalX(*itemCarrier, 3.0f, 1.5f).ease(engine::Ease::Linear).onComplete([this] {
    world()
        .tweens()
        .moveLocalX(*itemCarrier, -3.0f, 1.5f)
        .ease(engine::Ease::Linear)
        .onComplete([this] { StarMove(); });
  });
}

void ResetEnemy::MoveToPlayer(float time) {
  auto& tweens = world().tweens();
  if (feverLayout_) {
    for (auto* dancer : dancers)
      tweens.moveLocalZ(*dancer, -10.0f, time).ease(engine::Ease::Linear);
    return;
  }
  // The ring and the item's slide begin at once, while the dancers set off after the routine's
  // short wait with the same duration.
  startRoutine(walkDancers(time));
  trackBuilder->SpawnRing(*ringHolder, time);
  if (pattern_ == kSlidingItem)
    tweens.moveLocalX(*itemCarrier, itemLane_, time).ease(engine::Ease::Linear);
}

engine::Routine ResetEnemy::walkDancers(float time) {
  co_await engine::waitSeconds(0.2);
  // Fever may have begun during the wait. MoveToPlayer then takes its fever branch, which starts
  // no routine, so the two do not call each other in a loop.
  if (feverLayout_) {
    MoveToPlayer(time);
    co_return;
  }
  if (pattern_ == kSweepingItem) co_return;
  auto& tweens = world().tweens();
  // The lead walks to the end on its own side of the item, judged by where both stand after the
  // wait.
  const bool leadOnTheRight = dancers[0]->position().x > itemCarrier->position().x;
  vec3 to;
  if (leadOnTheRight)
    to = pattern_ == kSlidingItem ? slideRightEnd_ : rightEnd->position();
  else
    to = pattern_ == kSlidingItem ? slideLeftEnd_ : leftEnd->position();
  tweens.move(*dancers[0], to, time).ease(engine::Ease::Linear);
  if (pattern_ == kPair) {
    // The second dancer mirrors the lead, so it takes the opposite end.
    const vec3 other = leadOnTheRight ? leftEnd->position() : rightEnd->position();
    tweens.move(*dancers[1], other, time).ease(engine::Ease::Linear);
  }
}

void ResetEnemy::ChangeGodEnemy() {
  feverLayout_ = true;
  itemCarrier->setActive(false);
  for (std::size_t i = 0; i < dancers.size(); ++i) {
    engine::SceneObject& dancerObject = *dancers[i];
    if (i > 0) dancerObject.setActive(true);
    if (character) RotateEnemy(*character, dancerObject);
    if (auto* dancer = dancerObject.getComponent<Enemy>()) dancer->joinFeverLine();
  }
  invoke("SortEnemy", 0.1f, [this] { SortEnemy(); });
}

// Places the second and third dancers in steps of 2 around the lead, which stays put: a lead at 3
// gives 1 and -1, at 1 gives 3 and -1, at -1 gives 1 and 3. The group needs at least three
// dancers.
void ResetEnemy::SortEnemy() {
  const float lead = dancers[0]->localPosition().x;
  lineUpMark_ = lead + 2.0f;
  float second, third;
  if (lead >= 2.0f) {
    second = lead - 2.0f;
    third = lead - 4.0f;
  } else if (lead >= 0.0f) {
    second = lead + 2.0f;
    third = lead - 2.0f;
  } else {
    second = lead + 2.0f;
    third = lead + 4.0f;
  }
  dancers[1]->setLocalPosition({second, kDancerHeight, 0.0f});
  dancers[2]->setLocalPosition({third, kDancerHeight, 0.0f});
}

void ResetEnemy::Revival() {
  RotateEnemy(*itemCarrier, *dancers[0]);
}

void ResetEnemy::RotateEnemy(const engine::SceneObject& target, engine::SceneObject& turning) {
  const vec3 towards = target.position() - turning.position();
  // Two objects on the same spot give no direction, and normalizing a zero vector would put NaN
  // into the rotation.
  if (glm::length(towards) < 1e-6f) return;
  turning.setRotation(engine::lookRotation(glm::normalize(towards), engine::kUp));
}
