#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/world.h"
#include "run/control_main.h"
#include "track/control_music.h"
#include "track/reset_enemy.h"
#include "track/spawn_object.h"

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

constexpr float kSafety = 2.15f;  // a dancer kills within 2 units sideways
constexpr float kFingerY = 400.0f;

// Where a judged dancer will stand over the group's judging window.
struct DancerPath {
  float startX, endX;
  double startTime;  // the walk begins
  float duration;
  float at(double t) const {
    if (duration <= 0.0f) return endX;
    float f = static_cast<float>(std::clamp((t - startTime) / duration, 0.0, 1.0));
    return startX + (endX - startX) * f;
  }
};

}  // namespace

float AutoplayBot::chooseLane(engine::World& world) {
  ControlMain& main = *ControlMain::ins;
  SpawnObject& builder = *SpawnObject::ins;
  const double now = world.time().time();
  const float runnerZ = main.object().position().z;
  const float speed = std::max(main.speedZ, 1.0f);

  // Note when each group's approach begins: the group at the front of the queue walks from then.
  if (!builder.ObjectActive.empty()) {
    engine::SceneObject* front = builder.ObjectActive[0];
    if (front->id() != approaching_) {
      approaching_ = front->id();
      if (auto* g = front->getComponent<ResetEnemy>()) {
        Walk w;
        w.startTime = now + 0.2;
        w.gap = main.gapBefore(main.idbit);
        for (int i = 0; i < 2; ++i)
          w.startX[i] = g->enemy[static_cast<std::size_t>(i)]->position().x;
        walks_[front->id()] = w;
      }
    }
  }

  // The group to play: the one judged now while its window lasts, then the next one.
  engine::SceneObject* groupObject = nullptr;
  bool judgedNow = false;
  if (!main.delayObject.empty()) {
    engine::SceneObject* last = main.delayObject.back();
    if (runnerZ < last->position().z + 1.05f) {
      groupObject = last;
      judgedNow = true;
    }
  }
  if (!groupObject && !builder.ObjectActive.empty()) groupObject = builder.ObjectActive[0];
  if (!groupObject) return main.MainPosX;
  auto* group = groupObject->getComponent<ResetEnemy>();
  if (!group) return main.MainPosX;
  const float groupZ = groupObject->position().z;

  // Fever: run into the line to knock it over.
  if (main.imGod || group->isGod) {
    for (auto* e : group->enemy)
      if (e->activeInHierarchy()) return std::clamp(e->position().x, -3.5f, 3.5f);
    return main.MainPosX;
  }

  // The item's lane.
  float itemX;
  if (judgedNow) {
    itemX = main.posStar.x;
  } else if (group->loai == 1) {
    itemX = groupObject->position().x + group->posXStar;
  } else {
    itemX = group->star->position().x;
  }
  bool itemThere = judgedNow ? main.obStar != nullptr : true;

  // The dancers that will be judged, and their paths through the window.
  std::vector<DancerPath> dancers;
  const Walk* walk = nullptr;
  if (auto it = walks_.find(groupObject->id()); it != walks_.end()) walk = &it->second;
  if (group->loai != 2) {
    int judged = group->loai == 7 ? 2 : 1;
    bool leadOnTheRight = group->enemy[0]->position().x > group->star->position().x;
    for (int i = 0; i < judged; ++i) {
      engine::SceneObject* e = group->enemy[static_cast<std::size_t>(i)];
      bool right = i == 0 ? leadOnTheRight : !leadOnTheRight;
      float endX;
      if (group->loai == 1 && i == 0)
        endX = right ? group->right.x : group->left.x;
      else
        endX = (right ? group->targetMoveRight : group->targetMoveLeft)->position().x;
      DancerPath p{e->position().x, endX, now, 0.0f};
      if (walk) {
        p.startX = walk->startX[i];
        p.startTime = walk->startTime;
        p.duration = walk->gap;
      }
      dancers.push_back(p);
    }
  }

  double windowStart = now + std::max(0.0f, (groupZ - 1.0f - runnerZ) / speed);
  double windowEnd = now + std::max(0.0f, (groupZ + 1.0f - runnerZ) / speed);
  // Where the dancers stand at seven moments of the window, worked out once for every lane.
  std::vector<float> dancerXs;
  dancerXs.reserve(dancers.size() * 7);
  for (const DancerPath& d : dancers)
    for (int s = 0; s <= 6; ++s)
      dancerXs.push_back(d.at(windowStart + (windowEnd - windowStart) * s / 6.0));
  auto nearestDancer = [&](float x) {
    float nearest = std::numeric_limits<float>::max();
    for (float dx : dancerXs) nearest = std::min(nearest, std::fabs(x - dx));
    return nearest;
  };
  float reach = kMaxLaneSpeed * static_cast<float>(windowStart - now) + 0.05f;

  float best = main.MainPosX;
  float bestCost = std::numeric_limits<float>::max();
  for (int i = -70; i <= 70; ++i) {
    float x = static_cast<float>(i) * 0.05f;
    float travel = std::fabs(x - main.MainPosX);
    float cost;
    if (mode_ == Autoplay::Die) {
      if (dancers.empty()) return main.MainPosX;
      cost = nearestDancer(x) + (travel > reach ? 100.0f : 0.0f);
    } else {
      float aim = mode_ == Autoplay::Good ? 1.5f : 0.0f;
      float offItem = itemThere ? std::fabs(std::fabs(x - itemX) - aim) : 0.0f;
      float nearest = nearestDancer(x);
      bool safe = nearest >= kSafety && travel <= reach;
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

std::optional<engine::Touch> AutoplayBot::steer(engine::World& world) {
  ControlMain* main = ControlMain::ins;
  if (mode_ == Autoplay::None || !main || !SpawnObject::ins || main->checkDie || !main->startPos)
    return std::nullopt;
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
  float delta = std::clamp(target - main->MainPosX, -step, step);
  float pixels = delta * main->ScreenSwipeScale / main->sensitivity;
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
