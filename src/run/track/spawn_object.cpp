#include "run/track/spawn_object.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/game_events.h"
#include "engine/tween.h"
#include "engine/ui_animator.h"
#include "engine/ui_rect.h"
#include "engine/world.h"
#include "run/controller/control_main.h"
#include "run/track/control_music.h"

SpawnObject* SpawnObject::ins = nullptr;

void SpawnObject::onCreate() {
  ins = this;
  _hard = 0.4f;
  idOption = random().range(0, static_cast<int>(texturesEnemy.size()));
  idOptionmap = random().range(0, 3);
  auto pick = [&](const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    return static_cast<std::size_t>(idOptionmap) < sprites.size()
               ? sprites[static_cast<std::size_t>(idOptionmap)]
               : nullptr;
  };
  if (panelKhanDai[0]) panelKhanDai[0]->sprite = pick(khanDaiNgay);
  if (panelKhanDai[1]) panelKhanDai[1]->sprite = pick(khanDaiDem);
}

void SpawnObject::onDestroy() {
  if (ins == this) ins = nullptr;
}

void SpawnObject::onStart() {
  startRoutine(backdrop());
  totalBeat = ControlMusic::ins->totalBeat;
  int s = totalBeat / 5;
  mocPhanTram = {s, 2 * s, 3 * s, 4 * s};
  PosAllEnemy();
  if (events().listening()) {
    ControlMusic& music = *ControlMusic::ins;
    using engine::event::integer;
    events().report("track",
                    {{"totalBeat", integer(totalBeat)},
                     {"posEnemy", engine::event::reals(posEnemy)},
                     {"mocPhanTram", std::vector<double>(mocPhanTram.begin(), mocPhanTram.end())},
                     {"beatSoda", integer(music.beatSoda)},
                     {"beatSoda2", integer(music.beatSoda2)},
                     {"beatSoda3", integer(music.beatSoda3)},
                     {"idOption", integer(idOption)},
                     {"idOptionmap", integer(idOptionmap)}});
  }
  for (int j = 0; j < 5 && j < totalBeat; ++j) {
    idbit = j;
    CalculateStartGame();
  }
  ControlMain::ins->AddObjectInCheckCollision();
}

void SpawnObject::PosAllEnemy() {
  const auto& gaps = ControlMusic::ins->BitDistance;
  float speed = ControlMain::ins->speedZ;
  posZ = 0.0f;
  posEnemy.clear();
  for (int i = 0; i < totalBeat; ++i) {
    posZ = posZ + gaps[static_cast<std::size_t>(i)] * speed;
    posEnemy.push_back(posZ);
  }
}

void SpawnObject::place(float z) {
  engine::SceneObject& group =
      world().pools().spawn(kPool, {0.0f, 0.0f, z}, engine::identityRotation());
  ObjectActive.push_back(&group);
}

void SpawnObject::CalculateStartGame() {
  place(posEnemy[static_cast<std::size_t>(idbit)]);
}

void SpawnObject::CalculatePosEnemy() {
  place(posEnemy[static_cast<std::size_t>(idbit + 1)]);
}

void SpawnObject::SpawnEnemy() {
  if (idbit < totalBeat && static_cast<std::size_t>(idbit + 1) < posEnemy.size())
    CalculatePosEnemy();
  ++idbit;
}

void SpawnObject::SpawnGround() {
  if (pooledObjectsGround.size() < 2) return;
  engine::SceneObject* g = pooledObjectsGround.front();
  engine::SceneObject* h = pooledObjectsGround.back();
  if (engine::SceneObject* farEnd = h->child(1)) g->setPosition(farEnd->position());
  pooledObjectsGround.erase(pooledObjectsGround.begin());
  pooledObjectsGround.push_back(g);
}

engine::Routine SpawnObject::backdrop() {
  for (;;) {
    co_await engine::waitSeconds(random().range(8.0f, 15.0f));
    if (panelKhanDai[0])
      world()
          .tweens()
          .color(*panelKhanDai[0], engine::Color{1, 1, 1, 1}, 1.5f)
          .ease(engine::Ease::Linear);
    co_await engine::waitSeconds(random().range(10.0f, 15.0f));
    if (panelKhanDai[0])
      world()
          .tweens()
          .color(*panelKhanDai[0], engine::Color{1, 1, 1, 0}, 1.5f)
          .ease(engine::Ease::Linear);
  }
}

engine::vec3 SpawnObject::screenPoint(engine::vec3 worldPos) const {
  engine::Camera* cam = engine::Camera::main(world());
  engine::vec3 v = cam ? cam->worldToViewportPoint(worldPos) : engine::vec3(0.5f, 0.5f, 0.0f);
  engine::Rect rect = canvasScaler ? canvasScaler->pixelRect()
                                   : engine::Rect{0, 0, static_cast<float>(world().screen().width),
                                                  static_cast<float>(world().screen().height)};
  return {v.x * rect.width, v.y * rect.height, 0.0f};
}

void SpawnObject::SpawnRing(engine::SceneObject& pos, float time) {
  if (!fxRing) return;
  fxRing->setParent(&pos, false);
  fxRing->setLocalPosition({0.0f, 0.0f, 0.0f});
  if (auto* fx = fxRing->getComponent<engine::ParticleEffect>()) {
    fx->stop();
    fx->startLifetime = time;
    fx->play();
  }
}

void SpawnObject::SpawnFxVacham(engine::vec3 pos) {
  if (!fxvacham) return;
  fxvacham->setPosition(pos);
  if (auto* fx = fxvacham->getComponent<engine::ParticleEffect>()) {
    fx->stop();
    fx->play();
  }
}

void SpawnObject::PointFly(const std::string& text, engine::vec3 pos, int) {
  if (!txtDiem) return;
  engine::vec3 place = screenPoint(pos);
  // A catch near the road's edge in a narrow window would put half the text off the screen:
  // the popup keeps its whole width inside, sliding in from the edge.
  if (canvasScaler)
    if (auto* rect = txtDiem->getComponent<engine::UiRect>()) {
      const float half = 0.5f * rect->size().x * canvasScaler->scaleFactor();
      const float width = canvasScaler->pixelRect().width;
      place.x = width > 2.0f * half ? std::clamp(place.x, half, width - half) : 0.5f * width;
    }
  txtDiem->setPosition(place);
  if (engine::SceneObject* label = txtDiem->child(0))
    if (auto* t = label->getComponent<engine::Text>()) t->text = text;
  txtDiem->setActive(true);
  if (auto* anim = txtDiem->getComponent<engine::UiAnimator>()) anim->play("thongbao");
}

void SpawnObject::StarFly(engine::vec3 pos) {
  if (!star || !posDiem || !starFever) return;
  engine::SceneObject& copy = world().instantiate(star, posDiem);
  copy.setPosition(screenPoint(pos));
  copy.setActive(true);
  copy.setLocalScale({1.0f, 1.0f, 1.0f});
  engine::ObjectId id = copy.id();
  world()
      .tweens()
      .move(copy, starFever->position(), 0.5f)
      .ease(engine::Ease::OutSine)
      .onComplete([this, id] {
        if (auto* anim = starFever->getComponent<engine::UiAnimator>()) anim->play("starFever");
        if (engine::SceneObject* burst = starFever->child(0))
          if (auto* fx = burst->getComponent<engine::ParticleEffect>()) fx->play();
        if (engine::SceneObject* c = world().find(id)) world().destroy(*c);
      });
}

void Ground::onStart() {
  int variant = SpawnObject::ins ? SpawnObject::ins->idOptionmap : 0;
  auto pick = [&](const std::vector<std::shared_ptr<engine::Texture>>& textures) {
    return static_cast<std::size_t>(variant) < textures.size()
               ? textures[static_cast<std::size_t>(variant)]
               : nullptr;
  };
  if (San) San->material().mainTexture = pick(txtSan);
  if (Nen) Nen->material().mainTexture = pick(txtNen);
}
