#pragma once
// Bots that play the run through the same touch path as a player: each frame they choose a lane
// and drag a finger towards it.
//   perfect  takes every item it safely can, on the item where a dancer allows it, otherwise up to
//            a unit off it, and never walks into a dancer it can avoid;
//   good     the same, aiming 1.5 units off the item;
//   die      steers into the first dancer it can reach;
//   none     does not steer.
// Every bot taps to play as soon as the tap-to-play control is on screen (the simulator does
// that part).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/object_id.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine
class ResetEnemy;
struct RunParts;

namespace pulserun {

enum class Autoplay { None, Perfect, Good, Die };
bool parseAutoplay(const std::string& text, Autoplay& out);
const char* autoplayName(Autoplay mode);

class AutoplayBot {
 public:
  explicit AutoplayBot(Autoplay mode) : mode_(mode) {}

  // The run the bot plays, told at each scene load: nullptr outside the run scene.
  void follow(const RunParts* run) { run_ = run; }
  // The touch this frame, if the bot touches: call once per frame step, before the step.
  std::optional<engine::Touch> steer(engine::World& world);

  // Lanes per second the bot's finger can carry the character.
  static constexpr float kMaxLaneSpeed = 40.0f;

 private:
  struct Walk {  // what the bot knows of a group's lead dancers since its approach began
    double startTime = 0.0;
    float gap = 0.0f;
    float startX[2] = {0.0f, 0.0f};
  };
  struct DancerPath {  // where a judged dancer stands over the group's judging window
    float startX, endX;
    double startTime;  // the walk begins
    float duration;
    float at(double t) const;
  };
  struct Target {  // the group the bot plays now
    engine::SceneObject* object = nullptr;
    ResetEnemy* group = nullptr;
    bool judgedNow = false;  // its judging window is open
  };
  struct Choice {  // what the lane is chosen from
    float fromX = 0.0f;
    float itemX = 0.0f;
    bool itemThere = true;
    std::vector<DancerPath> dancers;
    double windowStart = 0.0, windowEnd = 0.0;
    float reach = 0.0f;  // how far the finger can carry the character before the window opens
  };

  float chooseLane(engine::World& world);
  void noteApproach(double now);
  Target groupToPlay(float runnerZ) const;
  float itemLane(const Target& t) const;
  std::vector<DancerPath> judgedDancers(const Target& t, double now) const;
  float bestLane(const Choice& c) const;

  Autoplay mode_;
  const RunParts* run_ = nullptr;
  bool touching_ = false;
  bool lifted_ = false;
  float fingerX_ = 0.0f;
  engine::ObjectId approaching_ = engine::kNoObject;
  std::map<engine::ObjectId, Walk> walks_;
};

}  // namespace pulserun
