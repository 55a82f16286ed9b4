// Hit judging: items ("Perfect!" within 1 unit sideways, "Good!" within 2 for stars) and dancers
// (a touch kills unless a shield absorbs it; in fever they are knocked over). Judging is by
// distance on the track: a window of 1 unit lasts 1/speedZ seconds.
#include <cmath>

#include "engine/game_events.h"
#include "engine/platform_services.h"
#include "engine/world.h"
#include "run/controller/control_main.h"
#include "run/crowd/enemy.h"
#include "run/crowd/reset_enemy.h"
#include "run/hud/ui_gameplay_controller.h"
#include "run/track/spawn_object.h"

void ControlMain::AddObjectInCheckCollision() {
  SpawnObject& builder = *SpawnObject::ins;
  if (builder.groupsAhead().empty()) return;
  engine::SceneObject* groupObject = builder.groupsAhead()[0];
  auto* group = groupObject->getComponent<ResetEnemy>();
  if (!group) return;
  for (auto* e : group->dancers) CheckCollision.push_back(e);
  loaiStar = group->pattern();
  engine::SceneObject* item = group->activeItem();
  bool sameItemAgain = groupObject == judgedGroup_ && item == collectedItem_;
  if (groupObject != judgedGroup_) collectedItem_ = nullptr;
  judgedGroup_ = groupObject;
  obStar = sameItemAgain ? nullptr : item;
  if (item) {
    posStar = item->position();
    isStar = item->name() == "star";
  }
}

void ControlMain::RemoveObjectInCheckCollision() {
  CheckCollision.clear();
}

void ControlMain::judgeItem() {
  // An item nobody can see (the hidden carrier of a fever layout, after the fever) is not taken.
  if (!obStar->activeInHierarchy()) return;
  engine::vec3 p = Player ? Player->position() : object().position();
  float dz = std::fabs(p.z - posStar.z);
  float dx = std::fabs(p.x - posStar.x);
  if (dz >= kItemWindowZ) return;
  UIGamePlayController& hud = *UIGamePlayController::Instance;
  SpawnObject& builder = *SpawnObject::ins;
  // A star that fills the meter starts fever inside EatStar, which makes the next group the
  // judged one: the popup and the report keep to the item taken here.
  const engine::vec3 at = posStar;
  const bool star = isStar;
  engine::SceneObject* item = obStar;
  auto collected = [&](const char* grade) {
    events().report("item", {{"grade", engine::event::text(grade)},
                             {"kind", engine::event::text(star ? "star" : "soda")},
                             {"score", engine::event::integer(hud.score())}});
  };
  if (dx <= kPerfectX) {
    fxStarPerfect(*obStar);
    if (star) {
      hud.EatStar(1);
      builder.PointFly("Perfect!", at, 0);
      hud.ScorePlus(2);
      Save();
    } else {
      builder.PointFly("Perfect!", at, 0);
      hud.ScorePlus(2);
      isShield = true;
      showChild(11, true);
    }
    collectedItem_ = item;
    obStar = nullptr;
    collected("Perfect!");
  } else if (dx <= kGoodX && star) {
    fxStar(*obStar);
    hud.EatStar(1);
    builder.PointFly("Good!", at, 1);
    hud.ScorePlus(1);
    Save();
    collectedItem_ = item;
    obStar = nullptr;
    collected("Good!");
  }
}

namespace {

void collectEffect(engine::World& world, engine::SceneObject* effect, engine::SceneObject& ob) {
  world.platform().vibrate(20);
  engine::vec3 at = ob.position();
  if (effect) effect->setPosition({at.x, 0.0f, at.z});
  SpawnObject::ins->StarFly(at);
  ob.setActive(false);
  if (effect)
    if (auto* fx = effect->getComponent<engine::ParticleEffect>()) fx->play();
}

}  // namespace

void ControlMain::fxStarPerfect(engine::SceneObject& ob) {
  collectEffect(world(), SpawnObject::ins->perfectBurst, ob);
}

void ControlMain::fxStar(engine::SceneObject& ob) {
  collectEffect(world(), SpawnObject::ins->starBurst, ob);
}

void ControlMain::judgeDancers() {
  if (CheckCollision.empty()) return;
  engine::vec3 p = Player ? Player->position() : object().position();
  // A hidden dancer (one a reset put away, the lead of a sweeping item) touches nobody.
  auto within = [&](engine::SceneObject* e, float zWindow, float xWindow) {
    if (!e->activeInHierarchy()) return false;
    engine::vec3 q = e->position();
    return std::fabs(p.z - q.z) < zWindow && std::fabs(p.x - q.x) < xWindow;
  };
  auto isGod = [](engine::SceneObject* e) {
    auto* d = e->getComponent<Enemy>();
    return d && d->inFeverLine();
  };
  SpawnObject& builder = *SpawnObject::ins;

  if (builder.groupsAhead().empty()) {
    // The last group has left the queue: only its fever dancers can still be knocked over.
    for (std::size_t i = 0; i < CheckCollision.size();) {
      engine::SceneObject* e = CheckCollision[i];
      if (isGod(e) && within(e, kDancerWindowZ, kDancerWindowX)) {
        e->getComponent<Enemy>()->EnemyDie();
        CheckCollision.erase(CheckCollision.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    return;
  }
  if (isGod(CheckCollision[0])) {
    for (std::size_t i = 0; i < CheckCollision.size();) {
      engine::SceneObject* e = CheckCollision[i];
      if (within(e, kFeverWindowZ, kFeverWindowX)) {
        startShake();
        if (auto* d = e->getComponent<Enemy>()) d->EnemyDie();
        CheckCollision.erase(CheckCollision.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    return;
  }
  if (loaiStar == 2) return;
  std::size_t judged = loaiStar == 7 ? 2 : 1;
  for (std::size_t i = 0; i < judged && i < CheckCollision.size(); ++i) {
    engine::SceneObject* e = CheckCollision[i];
    if (!within(e, kDancerWindowZ, kDancerWindowX)) continue;
    auto* dancer = e->getComponent<Enemy>();
    if (isShield) {
      showChild(11, false);
      isShield = false;
      startShake();
      if (dancer) dancer->EatItem();
      CheckCollision.clear();
      events().report("shield_used");
    } else {
      if (dancer) dancer->Fall();
      checkDie = true;
      MainDie();
    }
    return;
  }
}
