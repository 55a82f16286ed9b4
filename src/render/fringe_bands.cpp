#include "render/fringe_bands.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The pixels [0, lowEnd) and [highStart, size) of an axis may shift; lowEnd >= highStart when
// all of it may.
struct AxisBands {
  int lowEnd = 0, highStart = 0;
};

AxisBands axisBands(int size, float strength, int inward) {
  // |f| * |f| * strength * size < 1 leaves a pixel whose centre is f of the size from the middle
  // where it is: within sqrt(size / strength) pixels of it. A pixel more each way covers
  // rounding.
  const double half = 0.5 * size;
  const double still = std::sqrt(static_cast<double>(size) / strength);
  const int lowEnd = static_cast<int>(std::ceil(half - still)) + 1 + inward;
  const int highStart = static_cast<int>(std::floor(half + still)) - 1 - inward;
  return {std::clamp(lowEnd, 0, size), std::clamp(highStart, 0, size)};
}

}  // namespace

int fringeShift(int pixel, int size, float strength) {
  const float fromCentre = (static_cast<float>(pixel) + 0.5f) / static_cast<float>(size) - 0.5f;
  return static_cast<int>(fromCentre * std::abs(fromCentre) * strength * static_cast<float>(size));
}

std::vector<PixelRect> fringeBands(int width, int height, float strength, int inward) {
  if (strength <= 0.0f || width <= 0 || height <= 0) return {};
  const AxisBands x = axisBands(width, strength, inward), y = axisBands(height, strength, inward);
  if (x.lowEnd >= x.highStart || y.lowEnd >= y.highStart) return {{0, 0, width, height}};
  const int middle = y.highStart - y.lowEnd;
  std::vector<PixelRect> bands;
  for (const PixelRect& band :
       {PixelRect{0, 0, width, y.lowEnd}, PixelRect{0, y.highStart, width, height - y.highStart},
        PixelRect{0, y.lowEnd, x.lowEnd, middle},
        PixelRect{x.highStart, y.lowEnd, width - x.highStart, middle}})
    if (band.width > 0 && band.height > 0) bands.push_back(band);
  return bands;
}

PixelRect fringeMiddle(int width, int height, float strength) {
  if (strength <= 0.0f) return {0, 0, width, height};
  const AxisBands x = axisBands(width, strength, 0), y = axisBands(height, strength, 0);
  if (x.lowEnd >= x.highStart || y.lowEnd >= y.highStart) return {};
  return {x.lowEnd, y.lowEnd, x.highStart - x.lowEnd, y.highStart - y.lowEnd};
}

}  // namespace render
