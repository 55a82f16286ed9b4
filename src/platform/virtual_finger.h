#pragma once
// The finger that the steering keys and a gamepad's stick drag across the screen, so that their
// steering takes the very path a player's drag takes. It comes down low in the middle of the
// screen when a direction is first held, slides sideways at a steady speed while one is held,
// and lifts when none is. It always slides past the drag threshold before it lifts, so a short
// press never taps whatever lies under it; at an edge of the screen it lifts and comes down in
// the middle again (the character keeps its place: a new touch only sets where the drag starts).

#include <optional>

#include "engine/input.h"

namespace platform {

class VirtualFinger {
 public:
  // Its own finger id, clear of the mouse's and the touch screen's.
  static constexpr int kFingerId = 100;
  // Screen widths a second: a third of the screen carries the character from the centre line to
  // the edge of its reach, so this takes it there in a third of a second, and a quick tap of a key
  // (about a tenth of a second) moves it about a unit, the width of a "Perfect!".
  static constexpr float kWidthsPerSecond = 1.0f;
  // Where it comes down, as a share of the screen's height from the bottom.
  static constexpr float kHeight = 0.2f;
  static constexpr float kEdgeMargin = 20.0f;

  // The touch of one step of `seconds` while `direction` is held (-1 left, 1 right, 0 none).
  std::optional<engine::Touch> step(int direction, double seconds, engine::Screen screen);
  // The game went to the background: a finger that is down ends as Cancelled in the next step.
  void cancel() { cancelled_ = down_; }
  bool isDown() const { return down_; }

 private:
  bool down_ = false;
  bool liftAtEdge_ = false;
  bool cancelled_ = false;
  int lastDirection_ = 0;
  float travelled_ = 0.0f;
  engine::vec2 position_{0.0f};
};

}  // namespace platform
