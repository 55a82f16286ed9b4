/*
 * Turns an ImageShape into triangles whose points each carry a position and a texture coordinate.
 * imageTriangles picks the route by image type and appends to one vector. Quads and radial fans
 * are laid out in unit-square coordinates and go through Mapping, so a partial fill crops the
 * picture instead of squeezing it. The nine-slice path computes its own position and texture
 * grids, because its cells stretch by different amounts.
 */
#include "render/image_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render {

namespace {

using engine::vec2;

constexpr float kPi = std::numbers::pi_v<float>;

// Points of the unit square of the rectangle (0..1 on both axes) to space and texture.
struct Mapping {
  engine::Rect rect;
  engine::vec4 uv;
  ShapePoint at(vec2 unit) const {
    return {{rect.x + unit.x * rect.width, rect.y + unit.y * rect.height},
            {uv.x + unit.x * uv.z, uv.y + unit.y * uv.w}};
  }
};

// Two triangles sharing the diagonal from `lo` to `hi`. Both wind from a through c in the same
// sense, as the cells of addSliced do.
void addQuad(std::vector<ShapePoint>& out, const Mapping& m, vec2 lo, vec2 hi) {
  const ShapePoint a = m.at(lo), b = m.at({hi.x, lo.y}), c = m.at(hi), d = m.at({lo.x, hi.y});
  out.insert(out.end(), {a, b, c, a, c, d});
}

// The point where a ray from `p` inside the unit square along `d` leaves it.
vec2 exitPoint(vec2 p, vec2 d) {
  // The nearest side hit wins. An axis along which the ray hardly moves is left out, since
  // dividing by it would blow up. From (0.5, 0.5) along (1, 0) only x counts: t = (1 - 0.5) / 1 =
  // 0.5, giving (1, 0.5).
  float t = 1e9f;
  if (std::fabs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0 ? 1.0f : 0.0f) - p.x) / d.x);
  if (std::fabs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0 ? 1.0f : 0.0f) - p.y) / d.y);
  // A pivot on a side with a ray pointing a hair outward can give a tiny negative t; clamping
  // keeps the point at the pivot.
  return p + d * std::max(t, 0.0f);
}

// Builds a fan round the pivot out to the square's boundary. Angles are in unit-square space, so
// in a wide rectangle the sweep is stretched with it. Expects a fill strictly between 0 and 1;
// imageTriangles handles both ends itself.
void addRadial(std::vector<ShapePoint>& out, const Mapping& m, const ImageShape& s) {
  // The remainder of a negative number is negative in C++, so 4 is added before the second one: -1
  // becomes 3, a valid index for the tables below.
  const int origin = ((s.fillOrigin % 4) + 4) % 4;
  const float quarter = kPi * 0.5f;
  vec2 pivot;
  float sweep, start;
  const float dir = s.fillClockwise ? -1.0f : 1.0f;
  switch (s.fillMethod) {
    case engine::FillMethod::Radial90: {
      const vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      pivot = corners[origin];
      sweep = quarter;
      // Each origin turns the start a quarter clockwise. Clockwise from origin 1, the corner (0,
      // 1), starts at 90 - 90 = 0 degrees and sweeps down to -90, which stays inside the square.
      start = (s.fillClockwise ? quarter : 0.0f) - quarter * static_cast<float>(origin);
      break;
    }
    case engine::FillMethod::Radial180: {
      const vec2 middles[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      pivot = middles[origin];
      sweep = kPi;
      start = (s.fillClockwise ? kPi : 0.0f) - quarter * static_cast<float>(origin);
      break;
    }
    default:
      pivot = {0.5f, 0.5f};
      sweep = 2.0f * kPi;
      // Origin 0 starts straight down at -90 degrees, origin 1 at -180, to the left.
      start = -quarter - quarter * static_cast<float>(origin);
      break;
  }
  const float reach = sweep * s.fillAmount;
  auto direction = [&](float along) {
    const float a = start + dir * along;
    return vec2(std::cos(a), std::sin(a));
  };
  // The boundary points in sweep order: the start, the corners passed, the end.
  struct Mark {
    float along;
    vec2 point;
  };
  std::vector<Mark> marks{{0.0f, exitPoint(pivot, direction(0.0f))}};
  const vec2 squareCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (vec2 c : squareCorners) {
    const vec2 d = c - pivot;
    // A corner that is the pivot itself has no direction.
    if (glm::length(d) < 1e-5f) continue;
    float along = (std::atan2(d.y, d.x) - start) * dir;
    // Brings the distance along the sweep into 0 to 360 degrees. Clockwise from the bottom, corner
    // (1, 0) lies at -45 degrees: (-45 + 90) * -1 = -45, which wraps to 315, the last corner
    // passed.
    along = std::fmod(along, 2.0f * kPi);
    if (along < 0.0f) along += 2.0f * kPi;
    // Corners at either end of the sweep are dropped, as the start and end marks already stand
    // there and would make empty triangles.
    if (along > 1e-4f && along < reach - 1e-4f) marks.push_back({along, c});
  }
  marks.push_back({reach, exitPoint(pivot, direction(reach))});
  // The corners were tried in a fixed order, which is not the sweep's order for other starts or
  // for counter-clockwise fills.
  std::sort(marks.begin(), marks.end(),
            [](const Mark& a, const Mark& b) { return a.along < b.along; });
  const ShapePoint centre = m.at(pivot);
  for (std::size_t i = 0; i + 1 < marks.size(); ++i)
    out.insert(out.end(), {centre, m.at(marks[i].point), m.at(marks[i + 1].point)});
}

void addSliced(std::vector<ShapePoint>& out, const ImageShape& s) {
  const engine::Rect& r = s.rect;
  vec2 lo{s.border.x, s.border.y}, hi{s.border.z, s.border.w};
  // Borders shrink together when the rectangle is smaller than they are.
  const float sx = lo.x + hi.x > r.width && lo.x + hi.x > 0 ? r.width / (lo.x + hi.x) : 1.0f;
  const float sy = lo.y + hi.y > r.height && lo.y + hi.y > 0 ? r.height / (lo.y + hi.y) : 1.0f;
  // With left and right borders of 30 in a width of 30, sx is 0.5: each shrinks to 15 and the
  // middle column vanishes.
  lo *= vec2(sx, sy);
  hi *= vec2(sx, sy);
  const float xs[4] = {r.x, r.x + lo.x, r.x + r.width - hi.x, r.x + r.width};
  const float ys[4] = {r.y, r.y + lo.y, r.y + r.height - hi.y, r.y + r.height};
  const vec2 px = glm::max(s.spritePixels, vec2(1.0f));
  // Texture cuts use the unshrunk borders, so a shrunken corner still shows its whole art, only
  // smaller.
  const float us[4] = {s.uv.x, s.uv.x + s.uv.z * s.border.x / px.x,
                       s.uv.x + s.uv.z * (1.0f - s.border.z / px.x), s.uv.x + s.uv.z};
  const float vs[4] = {s.uv.y, s.uv.y + s.uv.w * s.border.y / px.y,
                       s.uv.y + s.uv.w * (1.0f - s.border.w / px.y), s.uv.y + s.uv.w};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      // Columns or rows without extent, from a zero border or a fully shrunk middle, give no
      // triangles.
      if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) continue;
      const ShapePoint a{{xs[x], ys[y]}, {us[x], vs[y]}};
      const ShapePoint b{{xs[x + 1], ys[y]}, {us[x + 1], vs[y]}};
      const ShapePoint c{{xs[x + 1], ys[y + 1]}, {us[x + 1], vs[y + 1]}};
      const ShapePoint d{{xs[x], ys[y + 1]}, {us[x], vs[y + 1]}};
      out.insert(out.end(), {a, b, c, a, c, d});
    }
}

// The rectangle shrunk to the sprite's aspect, its pivot (the element's origin) kept in place.
engine::Rect keepAspect(const engine::Rect& r, vec2 sprite) {
  if (sprite.x <= 0 || sprite.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float aspect = sprite.x / sprite.y;
  vec2 size{r.width, r.height};
  if (size.x / size.y > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  // The origin's share of the rectangle is kept. A 100×100 rectangle at (-50, -50) with a 2:1
  // sprite becomes 100×50, its pivot stays at one half, and it lands at (-50, -25).
  const vec2 pivot{-r.x / r.width, -r.y / r.height};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace

std::vector<ShapePoint> imageTriangles(const ImageShape& s) {
  std::vector<ShapePoint> out;
  if (s.rect.width <= 0.0f || s.rect.height <= 0.0f) return out;
  const bool keep = s.preserveAspect && s.type != engine::ImageType::Sliced;
  const Mapping m{keep ? keepAspect(s.rect, s.spritePixels) : s.rect, s.uv};
  switch (s.type) {
    case engine::ImageType::Sliced:
      if (s.border != engine::vec4(0.0f)) {
        addSliced(out, s);
        break;
      }
      addQuad(out, m, {0, 0}, {1, 1});
      break;
    case engine::ImageType::Filled: {
      const float f = std::clamp(s.fillAmount, 0.0f, 1.0f);
      if (f <= 0.0f) break;
      if (s.fillMethod == engine::FillMethod::Horizontal) {
        if (s.fillOrigin == 1)
          addQuad(out, m, {1.0f - f, 0}, {1, 1});
        else
          addQuad(out, m, {0, 0}, {f, 1});
      } else if (s.fillMethod == engine::FillMethod::Vertical) {
        if (s.fillOrigin == 1)
          addQuad(out, m, {0, 1.0f - f}, {1, 1});
        else
          addQuad(out, m, {0, 0}, {1, f});
      } else if (f >= 1.0f) {
        addQuad(out, m, {0, 0}, {1, 1});
      } else {
        ImageShape clamped = s;
        clamped.fillAmount = f;
        addRadial(out, m, clamped);
      }
      break;
    }
    default:
      addQuad(out, m, {0, 0}, {1, 1});
      break;
  }
  return out;
}

}  // namespace render
