#pragma once
// The track builder: turns the beat list into a z position for every beat, keeps five beat groups
// standing ahead of the runner and lays one more at each passed beat, recycles the ground tiles,
// picks the run's scenery and dancer texture, alternates the backdrop between day and night, holds
// the track state the groups share (last item lane, the dancers' spread, milestones), and offers
// the run's small feedback effects (timing ring, hit bursts, floating text, flying star).

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/particle_effect.h"
#include "engine/prefab.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/ui_canvas.h"
#include "engine/ui_text.h"

namespace engine {
class SpriteRenderer;
}

// A tile of the ground ring, with its two anchors: where the tile recycled next is put, and the
// point whose nearness makes the runner recycle one.
struct GroundTile {
  engine::SceneObject* tile = nullptr;
  engine::SceneObject* farEnd = nullptr;
  engine::SceneObject* recycleTrigger = nullptr;
};

class ControlMusic;
struct RunState;

class SpawnObject : public engine::Component {
 public:
  // Scene inputs: the beat track, the run (the runner's speed lays the beats out), and the run
  // controller's operation that makes the first group laid the judged one.
  const ControlMusic* beatTrack = nullptr;
  const RunState* run = nullptr;
  std::function<void()> onFirstGroupsLaid;
  // The feedback effects.
  engine::SceneObject* starBurst = nullptr;     // a star taken "Good!"
  engine::SceneObject* perfectBurst = nullptr;  // an item taken "Perfect!"
  engine::SceneObject* timingRing = nullptr;    // closes in on the approaching group's hoop
  engine::SceneObject* runEffect = nullptr;     // shown while the runner runs
  engine::SceneObject* knockBurst = nullptr;    // a dancer knocked away
  engine::SceneObject* pointPopup = nullptr;    // floating text, shown with its "thongbao" state
  engine::Text* pointPopupText = nullptr;
  engine::Prefab flyingStar;  // the star icon that flies to the meter
  engine::SceneObject* flyingStarsParent = nullptr;
  engine::SceneObject* meterStar = nullptr;  // where flying stars land; plays "starFever"
  engine::ParticleEffect* meterBurst = nullptr;
  engine::SceneObject* feverCaption = nullptr;
  engine::Canvas* canvas = nullptr;
  // The art the run picks from.
  std::vector<std::shared_ptr<engine::Texture>> shirtTextures;
  std::vector<std::shared_ptr<engine::Sprite>> daySkies;
  std::vector<std::shared_ptr<engine::Sprite>> nightSkies;
  std::array<std::shared_ptr<engine::Sprite>, 4> milestoneSprites{};
  // The backdrop: the day look, drawn over the night look.
  engine::SpriteRenderer* dayBackdrop = nullptr;
  engine::SpriteRenderer* nightBackdrop = nullptr;

  static constexpr const char* kPool = "array1";

  // The ground ring, nearest tile first; the builder adds the tiles in that order.
  void addGroundTile(GroundTile tile) { groundTiles_.push_back(tile); }
  const std::vector<GroundTile>& groundTiles() const { return groundTiles_; }
  // The point that makes the runner recycle a tile when it comes within 5 units of it: the third
  // tile's start; nullptr with fewer than three tiles.
  const engine::SceneObject* recycleTrigger() const;

  // The z of each beat, and the beats of the run (a fever may drop one).
  const std::vector<float>& beatPositions() const { return beatPositions_; }
  int beatCount() const { return beatCount_; }
  // The beat index of the group laid last.
  int spawnCursor() const { return spawnCursor_; }
  // The groups laid ahead, oldest first: the front one is the group of the beat arrived at next.
  const std::vector<engine::SceneObject*>& groupsAhead() const { return groupsAhead_; }
  // The dancers' texture and the scenery, drawn when the scene is made.
  int shirtChoice() const { return shirtChoice_; }
  int sceneryVariant() const { return sceneryVariant_; }
  const std::shared_ptr<engine::Texture>& shirtTexture() const;
  // The beats at each fifth of the song, whose groups carry a milestone marker, and how many of
  // them have been laid.
  const std::array<int, 4>& milestoneBeats() const { return milestoneBeats_; }
  int milestonesShown() const { return milestonesShown_; }
  // The lane of the item laid last, which the next group's item steps from.
  float lastItemLane() const { return lastItemLane_; }
  void setLastItemLane(float lane) { lastItemLane_ = lane; }
  // The end points of a group's dancer walk, in the group's frame: 0.4 at the start, a hundredth
  // less at every reset down to 0.25.
  float dancerSpread() const { return dancerSpread_; }

  void SpawnEnemy();
  void SpawnGround();
  void SpawnRing(engine::SceneObject& pos, float time);
  void SpawnFxVacham(engine::vec3 pos);
  void PointFly(const std::string& text, engine::vec3 pos, int kind);
  void StarFly(engine::vec3 pos);
  void CalculateStartGame();
  void CalculatePosEnemy();
  void PosAllEnemy();

  // The front group is passed (an arrival): it leaves the queue.
  void passFrontGroup();
  // The front group is skipped (a fever's start): it leaves the queue, hidden at once.
  void skipFrontGroup();
  // A fever drops beat `index` from the track ahead.
  void dropBeat(int index);
  // The spread a group resetting now takes; the next one's is narrower.
  float narrowDancerSpread();
  // The milestone a group laid for `beat` carries: the index of its sprite, or -1 for none.
  // Each milestone is carried once.
  int takeMilestone(int beat);

  // Where a world position shows on the canvas (canvas pixels from the bottom-left).
  engine::vec3 screenPoint(engine::vec3 world) const;

  // Set-ups, for tests.
  void setSpawnCursor(int beat) { spawnCursor_ = beat; }
  void setMilestonesShown(int count) { milestonesShown_ = count; }
  void setShirtChoice(int choice) { shirtChoice_ = choice; }
  void clearGroupsAhead() { groupsAhead_.clear(); }

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  engine::Routine alternateBackdrop();
  void place(float z);

  std::vector<GroundTile> groundTiles_;
  std::vector<float> beatPositions_;
  int beatCount_ = 0;
  int spawnCursor_ = 0;
  std::vector<engine::SceneObject*> groupsAhead_;
  int shirtChoice_ = 0;
  int sceneryVariant_ = 0;
  std::array<int, 4> milestoneBeats_{};
  int milestonesShown_ = 0;
  float dancerSpread_ = 0.4f;
  float lastItemLane_ = 0.0f;
};
