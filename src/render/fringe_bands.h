#pragma once
// Where the colour fringe shows: red and blue move apart by more than a pixel only towards the
// screen's edges, so the pass draws the bands along them and leaves the middle, where it would
// only discard, untouched. No GL here.

#include <vector>

namespace render {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The fringe's shift at pixel `pixel` of an axis `size` pixels long, with `strength` the share
// of the screen it moves at the edge, squared off from the middle (as the fringe's shader works
// it out).
int fringeShift(int pixel, int size, float strength);

// Bands of a `width` x `height` screen that hold every pixel whose shift is not zero, reaching
// `inward` pixels further in (for what those pixels read); at most four, none overlapping.
// The whole screen when the shifts leave no middle; nothing when `strength` is 0.
std::vector<PixelRect> fringeBands(int width, int height, float strength, int inward);
// What the bands (reaching nowhere further in) leave in the middle; empty when they cover it all.
PixelRect fringeMiddle(int width, int height, float strength);

}  // namespace render
