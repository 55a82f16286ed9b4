#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/world.h"
#include "run/controller/control_main.h"
#include "run/controller/judging.h"
#include "run/crowd/reset_enemy.h"
#include "run/current_run.h"
#include "run/track/spawn_object.h"

namespace pulserun {

bool parseAutoplay(const std::string& text, Autoplay& out) {
  for (Autoplay m : {Autoplay::None, Autoplay::Perfect, Autoplay::Good, Autoplay::Die})
    if (text == autoplayName(m)) {
      out = m;
      return true;
    }
  return false;
}

const char* autoplayName(Autoplay mode) {
  switch (mode) {
    case Autoplay::None:
      return "none";
    case Autoplay::Perfect:
      return "perfect";
    case Autoplay::Good:
      return "good";
    case Autoplay::Die:
      return "die";
  }
  return "none";
}

namespace {

// How far from a dancer the bot keeps: the reach at which a dancer trips the character, and a
// little more for the finger's rounding.
constexpr float kSafety = Judging::kDancerWindowX + 0.15f;
// Where the good bot aims: between the "Perfect!" and the "Good!" reach of an item.
constexpr float kGoodAim = (Judging::kPerfectX + Judging::kGoodX) * 0.5f;
constexpr float kFingerY = 400.0f;
constexpr float kLaneStep = 0.05f;  // the lanes the bot weighs, from edge to edge
constexpr int kLanes = 70;          // on each side of the centre line
constexpr int kMoments = 6;         // the judging window is weighed at 7 moments

}  // namespace

float AutoplayBot::DancerPath::at(double t) const {
  if (duration <= 0.0f) return endX;
  float f = static_cast<float>(std::clamp((t - startTime) / duration, 0.0, 1.0));
  return startX + (endX - startX) * f;
}

void AutoplayBot::noteApproach(double now) {
  // The group at the front of the queue walks its dancers from 0.2 s after its approach begins.
  const ControlMain& main = run_->controller;
  const SpawnObject& builder = run_->trackBuilder;
  if (builder.groupsAhead().empty()) return;
  engine::SceneObject* front = builder.groupsAhead()[0];
  if (front->id() == approaching_) return;
  approaching_ = front->id();
  if (auto* g = front->getComponent<ResetEnemy>()) {
    Walk w;
    w.startTime = now + 0.2;
    w.gap = main.gapBefore(main.state().beatCursor);
    for (int i = 0; i < 2; ++i) w.startX[i] = g->dancers[static_cast<std::size_t>(i)]->position().x;
    walks_[front->id()] = w;
  }
}

AutoplayBot::Target AutoplayBot::groupToPlay(float runnerZ) const {
  // The group judged now while its window lasts, then the next one.
  const RunState& run = run_->controller.state();
  const SpawnObject& builder = run_->trackBuilder;
  Target t;
  if (!run.passedGroups.empty()) {
    engine::SceneObject* last = run.passedGroups.back();
    if (runnerZ < last->position().z + Judging::kItemWindowZ + 0.05f) {
      t.object = last;
      t.judgedNow = true;
    }
  }
  if (!t.object && !builder.groupsAhead().empty()) t.object = builder.groupsAhead()[0];
  t.group = t.object ? t.object->getComponent<ResetEnemy>() : nullptr;
  return t;
}

float AutoplayBot::itemLane(const Target& t) const {
  if (t.judgedNow) return run_->controller.judging().judgedItemPlace().x;
  // A sliding item ends its slide on its lane.
  if (t.group->pattern() == ResetEnemy::kSlidingItem)
    return t.object->position().x + t.group->itemLane();
  return t.group->itemCarrier->position().x;
}

std::vector<AutoplayBot::DancerPath> AutoplayBot::judgedDancers(const Target& t, double now) const {
  // The dancers the judging will weigh, and where each walks over the group's approach.
  const ResetEnemy& group = *t.group;
  std::vector<DancerPath> dancers;
  if (group.pattern() == ResetEnemy::kSweepingItem) return dancers;
  const Walk* walk = nullptr;
  if (auto it = walks_.find(t.object->id()); it != walks_.end()) walk = &it->second;
  const int judged = group.pattern() == ResetEnemy::kPair ? 2 : 1;
  const bool leadOnTheRight = group.dancers[0]->position().x > group.itemCarrier->position().x;
  for (int i = 0; i < judged; ++i) {
    engine::SceneObject* e = group.dancers[static_cast<std::size_t>(i)];
    const bool right = i == 0 ? leadOnTheRight : !leadOnTheRight;
    float endX;
    if (group.pattern() == ResetEnemy::kSlidingItem && i == 0)
      endX = group.slideEnd(right).x;
    else
      endX = (right ? group.rightEnd : group.leftEnd)->position().x;
    DancerPath p{e->position().x, endX, now, 0.0f};
    if (walk) {
      p.startX = walk->startX[i];
      p.startTime = walk->startTime;
      p.duration = walk->gap;
    }
    dancers.push_back(p);
  }
  return dancers;
}

float AutoplayBot::bestLane(const Choice& c) const {
  // Where the dancers stand at a few moments of the judging window, worked out once for every
  // lane weighed.
  std::vector<float> dancerXs;
  dancerXs.reserve(c.dancers.size() * (kMoments + 1));
  for (const DancerPath& d : c.dancers)
    for (int s = 0; s <= kMoments; ++s)
      dancerXs.push_back(d.at(c.windowStart + (c.windowEnd - c.windowStart) * s / kMoments));
  // Sorted, the nearest dancer to a lane is one of the two around it.
  std::sort(dancerXs.begin(), dancerXs.end());
  auto nearestDancer = [&](float x) {
    float nearest = std::numeric_limits<float>::max();
    const auto above = std::lower_bound(dancerXs.begin(), dancerXs.end(), x);
    if (above != dancerXs.end()) nearest = std::fabs(x - *above);
    if (above != dancerXs.begin()) nearest = std::min(nearest, std::fabs(x - *(above - 1)));
    return nearest;
  };

  float best = c.fromX;
  float bestCost = std::numeric_limits<float>::max();
  for (int i = -kLanes; i <= kLanes; ++i) {
    const float x = static_cast<float>(i) * kLaneStep;
    const float travel = std::fabs(x - c.fromX);
    float cost;
    if (mode_ == Autoplay::Die) {
      if (c.dancers.empty()) return c.fromX;
      cost = nearestDancer(x) + (travel > c.reach ? 100.0f : 0.0f);
    } else {
      const float aim = mode_ == Autoplay::Good ? kGoodAim : 0.0f;
      const float offItem = c.itemThere ? std::fabs(std::fabs(x - c.itemX) - aim) : 0.0f;
      const float nearest = nearestDancer(x);
      const bool safe = nearest >= kSafety && travel <= c.reach;
      // Safety first, then the item, then moving as little as possible.
      cost = (safe ? 0.0f : 1000.0f - std::min(nearest, 10.0f)) + offItem + 0.01f * travel;
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = x;
    }
  }
  return best;
}

float AutoplayBot::chooseLane(engine::World& world) {
  const ControlMain& main = run_->controller;
  const double now = world.time().time();
  const float runnerZ = main.object().position().z;
  noteApproach(now);

  const Target t = groupToPlay(runnerZ);
  if (!t.group) return main.lateralPosition();

  // Fever: run into the line to knock it over.
  if (main.state().feverOn || t.group->inFeverLayout()) {
    for (auto* e : t.group->dancers)
      if (e->activeInHierarchy())
        return std::clamp(e->position().x, -main.lateralReach, main.lateralReach);
    return main.lateralPosition();
  }

  Choice c;
  c.fromX = main.lateralPosition();
  c.itemX = itemLane(t);
  c.itemThere = t.judgedNow ? main.judging().judgedItem() != nullptr : true;
  c.dancers = judgedDancers(t, now);
  const float speed = std::max(main.state().forwardSpeed, 1.0f);
  const float groupZ = t.object->position().z;
  c.windowStart = now + std::max(0.0f, (groupZ - Judging::kDancerWindowZ - runnerZ) / speed);
  c.windowEnd = now + std::max(0.0f, (groupZ + Judging::kDancerWindowZ - runnerZ) / speed);
  c.reach = kMaxLaneSpeed * static_cast<float>(c.windowStart - now) + 0.05f;
  return bestLane(c);
}

std::optional<engine::Touch> AutoplayBot::steer(engine::World& world) {
  if (mode_ == Autoplay::None || !run_) return std::nullopt;
  const ControlMain* main = &run_->controller;
  if (main->state().dead || !main->state().moving) return std::nullopt;
  const float width = static_cast<float>(world.screen().width);
  engine::Touch touch;
  if (!touching_) {
    touching_ = true;
    fingerX_ = width * 0.5f;
    touch.phase = engine::TouchPhase::Began;
    touch.position = {fingerX_, kFingerY};
    return touch;
  }
  if (lifted_) {  // the finger reached an edge of the screen: lift it, then start again mid-screen
    lifted_ = false;
    touching_ = false;
    touch.phase = engine::TouchPhase::Ended;
    touch.position = {fingerX_, kFingerY};
    return touch;
  }
  float target = chooseLane(world);
  float step = kMaxLaneSpeed * world.time().deltaTime();
  float delta = std::clamp(target - main->lateralPosition(), -step, step);
  float pixels = delta * main->pixelsPerDragUnit() / main->sensitivity;
  touch.position = {fingerX_ + pixels, kFingerY};
  if (std::fabs(pixels) < 1e-3f) {
    touch.phase = engine::TouchPhase::Stationary;
    touch.position = {fingerX_, kFingerY};
    return touch;
  }
  touch.phase = engine::TouchPhase::Moved;
  touch.deltaPosition = {pixels, 0.0f};
  fingerX_ += pixels;
  if (fingerX_ < 20.0f || fingerX_ > width - 20.0f) {
    lifted_ = true;  // lift after this move
  }
  return touch;
}

}  // namespace pulserun
