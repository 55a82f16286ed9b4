/*
 * Random picks come first, in onCreate; onStart then turns the beat gaps into positions and lays
 * the opening groups from the pool. From there spawnCursor_ says how far laying has got, and
 * SpawnEnemy moves it on while passFrontGroup and skipFrontGroup take groups off the other end of
 * the queue. The positions, the beat count and the cursor share one beat numbering, so they have
 * to be kept in step. The effect methods stand apart from this and reuse scene objects, except
 * StarFly, which makes a copy per star.
 */
#include "run/track/spawn_object.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/game_events.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/ui_animator.h"
#include "engine/ui_rect.h"
#include "engine/world.h"
#include "run/base/run_state.h"
#include "run/track/control_music.h"

// The art lists must be filled before this runs: the shirt draw takes its range from the list's
// size, and shirtTexture() later indexes with the result unchecked. The sky lists are checked, and
// one too short leaves a null sprite.
void SpawnObject::onCreate() {
  dancerSpread_ = 0.4f;
  shirtChoice_ = random().range(0, static_cast<int>(shirtTextures.size()));
  sceneryVariant_ = random().range(0, 3);
  auto pick = [&](const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    return static_cast<std::size_t>(sceneryVariant_) < sprites.size()
               ? sprites[static_cast<std::size_t>(sceneryVariant_)]
               : nullptr;
  };
  if (dayBackdrop) dayBackdrop->sprite = pick(daySkies);
  if (nightBackdrop) nightBackdrop->sprite = pick(nightSkies);
}

void SpawnObject::onStart() {
  startRoutine(alternateBackdrop());
  beatCount_ = beatTrack->beatCount();
  // Whole-number division: 103 beats give a fifth of 20 and milestones at beats 20, 40, 60 and 80.
  int fifth = beatCount_ / 5;
  milestoneBeats_ = {fifth, 2 * fifth, 3 * fifth, 4 * fifth};
  // Has to precede the laying loop below, which reads the positions.
  PosAllEnemy();
  if (events().listening()) {
    const ControlMusic& music = *beatTrack;
    using engine::event::integer;
    events().report("track", {{"totalBeat", integer(beatCount_)},
                              {"posEnemy", engine::event::reals(beatPositions_)},
                              {"mocPhanTram",
                               std::vector<double>(milestoneBeats_.begin(), milestoneBeats_.end())},
                              {"beatSoda", integer(music.sodaBeats()[0])},
                              {"beatSoda2", integer(music.sodaBeats()[1])},
                              {"beatSoda3", integer(music.sodaBeats()[2])},
                              {"idOption", integer(shirtChoice_)},
                              {"idOptionmap", integer(sceneryVariant_)}});
  }
  // Leaves the cursor at 4 on a song of five beats or more, so the first SpawnEnemy lays beat 5.
  // Shorter songs stop at their last beat.
  for (int beat = 0; beat < 5 && beat < beatCount_; ++beat) {
    spawnCursor_ = beat;
    CalculateStartGame();
  }
  // Called after the loop so that the queue already has its front group.
  if (onFirstGroupsLaid) onFirstGroupsLaid();
}

void SpawnObject::PosAllEnemy() {
  const auto& gaps = beatTrack->beatGaps();
  const float speed = run->forwardSpeed;
  float z = 0.0f;
  beatPositions_.clear();
  for (int i = 0; i < beatCount_; ++i) {
    // Each gap is seconds and the speed units a second: gaps of 2, 0.5 and 0.5 at speed 10 give z
    // 20, 25 and 30. The gap list must hold at least beatCount_ entries.
    z = z + gaps[static_cast<std::size_t>(i)] * speed;
    beatPositions_.push_back(z);
  }
}

void SpawnObject::place(float z) {
  engine::SceneObject& group =
      world().pools().spawn(kPool, {0.0f, 0.0f, z}, engine::identityRotation());
  groupsAhead_.push_back(&group);
}

void SpawnObject::CalculateStartGame() {
  place(beatPositions_[static_cast<std::size_t>(spawnCursor_)]);
}

// Lays the beat after the cursor, whereas CalculateStartGame lays the beat at the cursor.
void SpawnObject::CalculatePosEnemy() {
  place(beatPositions_[static_cast<std::size_t>(spawnCursor_ + 1)]);
}

void SpawnObject::SpawnEnemy() {
  if (spawnCursor_ < beatCount_ &&
      static_cast<std::size_t>(spawnCursor_ + 1) < beatPositions_.size())
    CalculatePosEnemy();
  // Moves on even when no beat is left to lay, and only after the spawn, so during it the cursor
  // still names the previous beat.
  ++spawnCursor_;
}

void SpawnObject::passFrontGroup() {
  if (!groupsAhead_.empty()) groupsAhead_.erase(groupsAhead_.begin());
}

void SpawnObject::skipFrontGroup() {
  if (groupsAhead_.empty()) return;
  groupsAhead_.front()->setActive(false);
  groupsAhead_.erase(groupsAhead_.begin());
}

void SpawnObject::dropBeat(int index) {
  // Later beats keep their z and only move down one index: dropping index 1 from 20, 25, 30 leaves
  // 20, 30. That agrees with ControlMusic::dropBeat, which joins the two gaps around the beat.
  beatPositions_.erase(beatPositions_.begin() + index);
  --beatCount_;
}

float SpawnObject::narrowDancerSpread() {
  // Returns the value from before the narrowing: 0.4, then 0.39, and so on. The field itself may
  // end just under 0.25, and from then on the floor is returned.
  if (dancerSpread_ < 0.25f) return 0.25f;
  const float spread = dancerSpread_;
  dancerSpread_ -= 0.01f;
  return spread;
}

int SpawnObject::takeMilestone(int beat) {
  const int next = milestonesShown_;
  // Only the next milestone in order is compared. With milestones at 20 and 40, beat 20 returns 0,
  // and only then can beat 40 return 1.
  if (next >= 4 || beat != milestoneBeats_[static_cast<std::size_t>(next)]) return -1;
  ++milestonesShown_;
  return next;
}

const std::shared_ptr<engine::Texture>& SpawnObject::shirtTexture() const {
  return shirtTextures[static_cast<std::size_t>(shirtChoice_)];
}

const engine::SceneObject* SpawnObject::recycleTrigger() const {
  return groundTiles_.size() > 2 ? groundTiles_[2].recycleTrigger : nullptr;
}

void SpawnObject::SpawnGround() {
  if (groundTiles_.size() < 2) return;
  // A copy, because the erase below shifts the vector's elements. The farthest tile is held by
  // reference and so must be read before that erase. Tiles A, B, C become B, C, A, with A standing
  // at C's far end.
  const GroundTile nearest = groundTiles_.front();
  const GroundTile& farthest = groundTiles_.back();
  if (farthest.farEnd) nearest.tile->setPosition(farthest.farEnd->position());
  groundTiles_.erase(groundTiles_.begin());
  groundTiles_.push_back(nearest);
}

// Only the day look's alpha changes; the night look behind it shows through at 0. Each wait starts
// together with the 1.5 second fade before it, so a wait of 10 to 15 seconds leaves the day look
// fully opaque for about 8.5 to 13.5.
engine::Routine SpawnObject::alternateBackdrop() {
  for (;;) {
    co_await engine::waitSeconds(random().range(8.0f, 15.0f));
    if (dayBackdrop)
      world()
          .tweens()
          .color(*dayBackdrop, engine::Color{1, 1, 1, 1}, 1.5f)
          .ease(engine::Ease::Linear);
    co_await engine::waitSeconds(random().range(10.0f, 15.0f));
    if (dayBackdrop)
      world()
          .tweens()
          .color(*dayBackdrop, engine::Color{1, 1, 1, 0}, 1.5f)
          .ease(engine::Ease::Linear);
  }
}

engine::vec3 SpawnObject::screenPoint(engine::vec3 worldPos) const {
  engine::Camera* camera = engine::Camera::main(world());
  // Without a main camera the point falls in the middle of the canvas. Viewport fractions are
  // scaled by the size: (0.25, 0.5) on 1280 by 720 gives (320, 360).
  const engine::vec3 viewport =
      camera ? camera->worldToViewportPoint(worldPos) : engine::vec3(0.5f, 0.5f, 0.0f);
  engine::Rect rect = canvas ? canvas->pixelRect()
                             : engine::Rect{0, 0, static_cast<float>(world().screen().width),
                                            static_cast<float>(world().screen().height)};
  return {viewport.x * rect.width, viewport.y * rect.height, 0.0f};
}

void SpawnObject::SpawnRing(engine::SceneObject& hoop, float time) {
  if (!timingRing) return;
  // There is one ring, so a new call takes it from the hoop it was on. As a child it moves with
  // its hoop.
  timingRing->setParent(&hoop, false);
  timingRing->setLocalPosition({0.0f, 0.0f, 0.0f});
  if (auto* fx = timingRing->getComponent<engine::ParticleEffect>()) {
    fx->stop();
    // Set before play so that the new particle lives exactly until the beat, shrinking on the way
    // from size 4.2 to about 1.8.
    fx->startLifetime = time;
    fx->play();
  }
}

void SpawnObject::SpawnFxVacham(engine::vec3 pos) {
  if (!knockBurst) return;
  knockBurst->setPosition(pos);
  if (auto* fx = knockBurst->getComponent<engine::ParticleEffect>()) {
    fx->stop();
    fx->play();
  }
}

void SpawnObject::PointFly(const std::string& text, engine::vec3 pos, int) {
  if (!pointPopup) return;
  engine::vec3 place = screenPoint(pos);
  // A catch near the road's edge in a narrow window would put half the text off the screen:
  // the popup keeps its whole width inside, sliding in from the edge.
  if (canvas)
    if (auto* rect = pointPopup->getComponent<engine::UiRect>()) {
      const float half = 0.5f * rect->size().x * canvas->scaleFactor();
      const float width = canvas->pixelRect().width;
      // std::clamp needs its lower bound no greater than its upper, so a canvas narrower than the
      // popup centres it instead. A popup 300 wide at scale 0.5 has a half of 75 and stays between
      // 75 and 725 on an 800 pixel canvas.
      place.x = width > 2.0f * half ? std::clamp(place.x, half, width - half) : 0.5f * width;
    }
  pointPopup->setPosition(place);
  if (pointPopupText) pointPopupText->text = text;
  pointPopup->setActive(true);
  if (auto* anim = pointPopup->getComponent<engine::UiAnimator>()) anim->play("thongbao");
}

void SpawnObject::StarFly(engine::vec3 pos) {
  if (!flyingStar || !flyingStarsParent || !meterStar) return;
  engine::SceneObject& copy = world().instantiate(flyingStar, flyingStarsParent);
  copy.setPosition(screenPoint(pos));
  copy.setActive(true);
  copy.setLocalScale({1.0f, 1.0f, 1.0f});
  // The callback keeps the id, not the reference, because the copy may be gone before the half
  // second is over; the lookup then finds nothing to destroy.
  engine::ObjectId id = copy.id();
  world()
      .tweens()
      .move(copy, meterStar->position(), 0.5f)
      .ease(engine::Ease::OutSine)
      .onComplete([this, id] {
        if (auto* anim = meterStar->getComponent<engine::UiAnimator>()) anim->play("starFever");
        if (meterBurst) meterBurst->play();
        if (engine::SceneObject* arrived = world().find(id)) world().destroy(*arrived);
      });
}
