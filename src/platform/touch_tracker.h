#pragma once
// Turns the downs, moves and ups of pointers (fingers, the mouse), which come at any moment
// between frame steps, into the touches of each step, so game code sees every pointer the way
// a phone reports it: a touch begins in one step and ends in a later one, the moves since the
// last step come as one Moved touch with their summed delta, and a pointer that did not move is
// Stationary. Nothing is lost when several happen between two steps: a quick tap still begins in
// one step and ends in the next, and a drag that ends at once still moves before it ends.

#include <vector>

#include "engine/input.h"

namespace platform {

class TouchTracker {
 public:
  // Positions are screen pixels from the bottom-left.
  void down(int id, engine::vec2 position);
  void move(int id, engine::vec2 position);
  void up(int id, engine::vec2 position);
  // The system took the pointer away: it ends as Cancelled, with no click.
  void cancel(int id);
  void cancelAll();

  // The touches of the coming step, in the order the pointers came down.
  std::vector<engine::Touch> takeStep();

  bool isDown(int id) const;

 private:
  struct Pointer {
    int id = 0;
    engine::vec2 downAt{0.0f};
    engine::vec2 reported{0.0f};  // where the last step put it
    engine::vec2 latest{0.0f};
    bool began = false;  // its Began has been reported
    bool lifted = false;
    bool cancelled = false;
    bool done = false;  // its last touch has been reported
  };
  Pointer* live(int id);  // the pointer `id` that is down and not yet lifted
  std::vector<Pointer> pointers_;
};

}  // namespace platform
