#include "run/crowd/reset_enemy.h"

#include "engine/animation_player.h"
#include "engine/game_events.h"
#include "engine/random.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "run/controller/control_main.h"
#include "run/base/event_dispatcher.h"
#include "run/track/control_music.h"
#include "run/crowd/enemy.h"
#include "run/track/spawn_object.h"

using engine::vec3;

namespace {

void setLocalX(engine::SceneObject& o, float x) {
  vec3 p = o.localPosition();
  o.setLocalPosition({x, p.y, p.z});
}

}  // namespace

void ResetEnemy::onStart() {
  if (!isGod && star && star->child(0))
    if (auto* idle = star->child(0)->getComponent<engine::AnimationPlayer>())
      idle->speed = world().random().range(1.0f, 2.0f);
  EventDispatcherExtension::RegisterListener(
      *this, EventID::ResetDefault,
      {this, "ResetDefault", [this](const Observer::EventParam&) { ResetDefault(); }});
  EventDispatcherExtension::RegisterListener(
      *this, EventID::EnemyGod,
      {this, "ChangeGodEnemy", [this](const Observer::EventParam&) { ChangeGodEnemy(); }});
  EventDispatcherExtension::RegisterListener(
      *this, EventID::Revival,
      {this, "Revival", [this](const Observer::EventParam&) { Revival(); }});
  pos.clear();
  for (auto* e : enemy) pos.push_back(e->localPosition());
  dem = 1;
  RandomPosition();
  ControlMusic& music = *ControlMusic::ins;
  beatSoda = music.beatSoda;
  beatSoda2 = music.beatSoda2;
  beatSoda3 = music.beatSoda3;
}

void ResetEnemy::onEnable() {
  // The first activation does nothing here: the first start lays the group out.
  if (dem == 0) return;
  ResetDefault();
  invoke("RandomPosition", 0.1f, [this] { RandomPosition(); });
}

void ResetEnemy::ResetDefault() {
  SpawnObject& builder = *SpawnObject::ins;
  for (std::size_t i = 0; i < enemy.size(); ++i) {
    engine::SceneObject& e = *enemy[i];
    if (auto* dancer = e.getComponent<Enemy>()) {
      dancer->check = false;
      dancer->isGod = false;
    }
    if (i < pos.size()) e.setLocalPosition(pos[i]);
    if (e.child(0)) e.child(0)->setActive(true);
    e.setActive(i == 0);
  }
  loai = 0;
  isGod = false;
  world().tweens().killAll(star->id());

  int counter = builder.idbit;
  engine::SceneObject* sodaMarker = vong ? vong->child(4) : nullptr;
  if (counter == beatSoda || counter == beatSoda2 || counter == beatSoda3) {
    sao->setActive(false);
    soda->setActive(true);
    soda->setAsFirstSibling();
    if (sodaMarker) sodaMarker->setActive(true);
  } else {
    sao->setActive(true);
    soda->setActive(false);
    sao->setAsFirstSibling();
    if (sodaMarker) sodaMarker->setActive(false);
  }

  engine::SceneObject* marker = star->child(3);
  int k = builder.soPhantram;
  if (k < 4 && counter == builder.mocPhanTram[static_cast<std::size_t>(k)]) {
    if (marker) {
      marker->setActive(true);
      if (auto* sprite = marker->getComponent<engine::SpriteRenderer>())
        sprite->sprite = builder.phantram[static_cast<std::size_t>(k)];
    }
    ++builder.soPhantram;
  } else if (marker) {
    marker->setActive(false);
  }

  if (object().child(1)) object().child(1)->setActive(true);

  if (builder._hard >= 0.25f) {
    ChangeTargetMove(builder._hard);
    builder._hard -= 0.01f;
  } else {
    ChangeTargetMove(0.25f);
  }
  reportLayout("reset");
}

void ResetEnemy::reportLayout(const char* phase) {
  if (!events().listening()) return;
  SpawnObject& builder = *SpawnObject::ins;
  engine::SceneObject* marker = star->child(3);
  engine::event::Value milestone = engine::event::Null{};
  if (marker && marker->activeSelf())
    if (auto* sprite = marker->getComponent<engine::SpriteRenderer>(); sprite && sprite->sprite)
      milestone = engine::event::text(sprite->sprite->name);
  events().report("group", {{"phase", engine::event::text(phase)},
                            {"idbit", engine::event::integer(builder.idbit)},
                            {"posXStar", engine::event::real(posXStar)},
                            {"posStar", engine::event::real(builder.posStar)},
                            {"loai", engine::event::integer(loai)},
                            {"leadX", engine::event::real(enemy[0]->localPosition().x)},
                            {"soda", soda->activeSelf()},
                            {"milestone", milestone},
                            {"_hard", engine::event::real(builder._hard)}});
}

void ResetEnemy::ChangeTargetMove(float d) {
  targetMoveLeft->setLocalPosition({-d, 0.142f, 0.019f});
  targetMoveRight->setLocalPosition({d, 0.142f, 0.019f});
}

void ResetEnemy::RandomPosition() {
  layOut();
  reportLayout("layout");
}

void ResetEnemy::layOut() {
  SpawnObject& builder = *SpawnObject::ins;
  engine::Random& rng = world().random();
  int counter = builder.idbit;
  const auto& gaps = ControlMusic::ins->BitDistance;
  float g = counter >= 0 && static_cast<std::size_t>(counter) < gaps.size()
                ? gaps[static_cast<std::size_t>(counter)]
                : 0.0f;
  float p = builder.posStar;

  // 1. The item's lane: beats under half a second apart keep it; otherwise it steps sideways,
  // drifting back from the edges.
  if (g < 0.5f) {
    posXStar = p;
    checkEffect = false;
  } else {
    if (p >= 3.0f) {
      checkDirection = 1;
      p -= 1.0f;
    } else if (p <= -3.0f) {
      checkDirection = 2;
      p += 1.0f;
    } else if (checkDirection != 0) {
      float r = rng.range(0.5f, 1.0f);
      p = checkDirection == 1 ? p - r : p + r;
      checkDirection = 0;
    } else {
      float p0 = p;
      p = p0 + static_cast<float>(random[static_cast<std::size_t>(rng.range(0, 2))]);
      while (p > 3.0f || p < -3.0f)
        p = p0 + static_cast<float>(random[static_cast<std::size_t>(rng.range(0, 2))]);
      checkDirection = 0;
    }
    posXStar = p;
    builder.posStar = p;
    checkEffect = true;
  }

  // 2. The item carrier.
  star->setLocalPosition({posXStar, 0.0f, 0.0f});

  // 3. The lead dancer starts on the far side of the item.
  float x = posXStar;
  float s;
  if (x <= -1.5f) {
    s = rng.range(x + 3.0f, 3.5f);
  } else if (x >= 1.5f) {
    s = rng.range(-3.5f, x - 3.0f);
  } else if (rng.range(0, 2) == 1) {
    s = rng.range(x + 3.0f, 3.5f);
  } else {
    s = rng.range(-3.5f, x - 3.0f);
  }
  enemy[0]->setLocalPosition({s, kDancerHeight, 0.0f});
  RotateEnemy(*star, *enemy[0]);

  // 4. Patterns, from the eleventh beat on, when the item moved.
  if (counter <= 10 || !checkEffect) return;
  int f = rng.range(0, 5);
  if (x > -1.5f && x < 1.5f) {
    if (f != 1) return;
    ChangeTargetMove(0.4f);
    loai = 7;
    enemy[1]->setActive(true);
    enemy[1]->setLocalPosition({2.0f * x - s, kDancerHeight, 0.0f});
    RotateEnemy(*star, *enemy[1]);
    return;
  }
  loai = f;
  if (f == 2) {
    enemy[0]->setActive(false);
    StarMove();
  } else if (f == 1) {
    vec3 groupPos = object().position();
    vec3 l = targetMoveLeft->position();
    vec3 r = targetMoveRight->position();
    left = {l.x, l.y, groupPos.z};
    right = {r.x, r.y, groupPos.z};
    setLocalX(*star, x <= -1.5f ? x + 3.0f : x - 3.0f);
  }
}

void ResetEnemy::StarMove() {
  auto& tweens = world().tweens();
  tweens.moveLocalX(*star, 3.0f, 1.5f).ease(engine::Ease::Linear).onComplete([this] {
    world().tweens().moveLocalX(*star, -3.0f, 1.5f).ease(engine::Ease::Linear).onComplete([this] {
      StarMove();
    });
  });
}

void ResetEnemy::MoveToPlayer(float time) {
  auto& tweens = world().tweens();
  if (isGod) {
    for (auto* e : enemy) tweens.moveLocalZ(*e, -10.0f, time).ease(engine::Ease::Linear);
    return;
  }
  startRoutine(delay(time));
  SpawnObject::ins->SpawnRing(*vong, time);
  if (loai == 1) tweens.moveLocalX(*star, posXStar, time).ease(engine::Ease::Linear);
}

engine::Routine ResetEnemy::delay(float time) {
  co_await engine::waitSeconds(0.2);
  if (isGod) {
    MoveToPlayer(time);
    co_return;
  }
  if (loai == 2) co_return;
  auto& tweens = world().tweens();
  bool leadOnTheRight = enemy[0]->position().x > star->position().x;
  vec3 to;
  if (leadOnTheRight)
    to = loai == 1 ? right : targetMoveRight->position();
  else
    to = loai == 1 ? left : targetMoveLeft->position();
  tweens.move(*enemy[0], to, time).ease(engine::Ease::Linear);
  if (loai == 7) {
    vec3 other = leadOnTheRight ? targetMoveLeft->position() : targetMoveRight->position();
    tweens.move(*enemy[1], other, time).ease(engine::Ease::Linear);
  }
}

void ResetEnemy::ChangeGodEnemy() {
  isGod = true;
  if (object().child(1)) object().child(1)->setActive(false);
  engine::SceneObject* player = ControlMain::ins ? ControlMain::ins->Player : nullptr;
  for (std::size_t i = 0; i < enemy.size(); ++i) {
    engine::SceneObject& e = *enemy[i];
    if (i > 0) e.setActive(true);
    if (player) RotateEnemy(*player, e);
    if (auto* dancer = e.getComponent<Enemy>()) dancer->isGod = true;
  }
  invoke("SortEnemy", 0.1f, [this] { SortEnemy(); });
}

void ResetEnemy::SortEnemy() {
  float a = enemy[0]->localPosition().x;
  xEnemy = a + 2.0f;
  float x1, x2;
  if (a >= 2.0f) {
    x1 = a - 2.0f;
    x2 = a - 4.0f;
  } else if (a >= 0.0f) {
    x1 = a + 2.0f;
    x2 = a - 2.0f;
  } else {
    x1 = a + 2.0f;
    x2 = a + 4.0f;
  }
  enemy[1]->setLocalPosition({x1, kDancerHeight, 0.0f});
  enemy[2]->setLocalPosition({x2, kDancerHeight, 0.0f});
}

void ResetEnemy::Revival() {
  RotateEnemy(*star, *enemy[0]);
}

void ResetEnemy::RotateEnemy(engine::SceneObject& target, engine::SceneObject& main) {
  vec3 dir = target.position() - main.position();
  if (glm::length(dir) < 1e-6f) return;
  main.setRotation(engine::lookRotation(glm::normalize(dir), engine::kUp));
}
