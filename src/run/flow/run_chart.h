#pragma once
// The chart of a finished run, folded out over the result panel's card: the song's length as a
// strip with a mark for each beat (Perfect, Good, missed, a soda can taken, or run in a fever),
// the fever stretches as a band along it, a red mark where the character fell, and the counts.

#include <memory>
#include <vector>

#include "engine/colour.h"
#include "engine/component.h"
#include "engine/sprite.h"

namespace engine {
class Text;
}
struct RunState;

class RunChart : public engine::Component {
 public:
  static constexpr float kStripWidth = 840.0f;
  static constexpr float kStripHeight = 110.0f;

  // Scene inputs: the folded-out panel, the strip the marks stand on, the counts' text, and the
  // white sprite the marks are tinted from.
  engine::SceneObject* panel = nullptr;
  engine::SceneObject* strip = nullptr;
  engine::Text* counts = nullptr;
  std::shared_ptr<engine::Sprite> mark;

  // Lays the chart out for `run` over beats at `beatTimes` in a song of `songSeconds`.
  void draw(const RunState& run, const std::vector<float>& beatTimes, float songSeconds);
  // Bound to the result panel's chart button: folds the chart out, or back.
  void btnChartClick();

  bool shown() const;
  // The marks drawn, one per beat reached, for tests.
  int beatMarksDrawn() const { return beatMarksDrawn_; }

 private:
  engine::SceneObject& place(float x, float y, float width, float height, engine::Color colour);

  int beatMarksDrawn_ = 0;
};
