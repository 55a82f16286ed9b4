#pragma once
// The share of the screen's width and height the 3D scene is drawn at, and how it follows the
// frame times when it is left to adapt: a frame that runs over its budget costs the scene a step
// down the ladder (the picture scaled up, a little softer, the interface still drawn sharp at
// full size); a step back up is taken only when the frames predict room for it, and after a
// wait that doubles each time a step up has to be undone soon after, so the scale never flickers
// between two steps.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace render {

// The ladder, from full size down.
inline constexpr std::array<float, 5> kRenderScales = {1.0f, 0.8f, 0.7f, 0.6f, 0.5f};
inline constexpr float kSmallestRenderScale = 0.5f;

// A fixed scale, or none for adapting. Reads "auto" or a share from 0.5 to 1 ("0.75"); nullopt
// with `error` set for anything else.
struct RenderScaleSetting {
  std::optional<float> fixed;  // none: adapt
  std::string text() const;
};
std::optional<RenderScaleSetting> parseRenderScale(const std::string& text, std::string& error);

class RenderScaleLadder {
 public:
  // Frames are judged a window at a time, against the budget a frame.
  static constexpr int kWindowFrames = 20;
  explicit RenderScaleLadder(double budgetSeconds = 1.0 / 60.0);

  // The time a frame kept the machine busy: its work and drawing, not a wait for the next one.
  void frameTook(double seconds);

  float scale() const { return kRenderScales[step_]; }
  std::size_t step() const { return step_; }
  // Steps taken either way so far.
  int changes() const { return changes_; }
  // Frames seen since the scale last changed.
  long framesAtThisScale() const { return framesAtStep_; }

 private:
  void judgeWindow();
  void moveTo(std::size_t step);

  double budget_;
  std::vector<double> window_;
  std::size_t step_ = 0;
  int changes_ = 0;
  long framesAtStep_ = 0;
  // Frames to wait at a step before trying the one above, and whether the last change was up.
  long holdFrames_;
  bool lastWasUp_ = false;
};

}  // namespace render
