// The run scene's painted textures and sprites (run_textures.h).
#include "run/art/run_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "art/art.h"
#include "art/palette.h"
#include "run/base/track_geometry.h"

namespace art {

using engine::Color;
using engine::lerp;
using engine::vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A repeatable pseudo-random number in [0, 1) for a cell of a grid.
float hash(int x, int y, int salt = 0) {
  auto h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
           static_cast<std::uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

Color scaled(Color c, float k) {
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
          std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// `over` laid on `under` with `amount` of its own alpha.
Color over(Color under, Color top, float amount) {
  return lerp(under, top.withAlpha(under.a), std::clamp(amount * top.a, 0.0f, 1.0f));
}

// Distance from p to the segment a..b.
float segmentDistance(vec2 p, vec2 a, vec2 b) {
  vec2 ab = b - a;
  float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

template <typename T>
std::shared_ptr<T> once(std::shared_ptr<T>& slot, const std::function<std::shared_ptr<T>()>& make) {
  if (!slot) slot = make();
  return slot;
}

// ---- Shirts -----------------------------------------------------------------------------------

// Inside a five-pointed star of radius 1 about the origin, a point up.
bool inStar(vec2 p) {
  const float r = glm::length(p);
  if (r > 1.0f) return false;
  const float sector = 2.0f * kPi / 5.0f;
  float a = std::fmod(std::atan2(p.x, p.y) + 2.0f * kPi + sector * 0.5f, sector) - sector * 0.5f;
  // Between a point (radius 1, a = 0) and a notch (radius 0.45 at a = sector / 2) the edge is
  // straight: intersect the ray at angle a with it.
  const vec2 tip{0.0f, 1.0f},
      notch{0.45f * std::sin(sector * 0.5f), 0.45f * std::cos(sector * 0.5f)};
  const vec2 dir{std::sin(std::abs(a)), std::cos(a)};
  const vec2 edge = notch - tip;
  const float cross = dir.x * edge.y - dir.y * edge.x;
  const float reach = (tip.x * edge.y - tip.y * edge.x) / cross;
  return r <= reach;
}

Color shirtColour(int index, float u, float v) {
  const palette::ShirtLook look = palette::kShirts[static_cast<std::size_t>(index)];
  Color c = look.ground;
  // Shading down the body: a touch darker at the hem, lighter over the chest.
  c = scaled(c, 0.9f + 0.16f * smooth(0.0f, 0.7f, v));
  switch (index) {
    case 0: {  // sailor stripes round the body
      float band = std::fmod(v * 7.0f, 1.0f);
      if (band > 0.58f && v < 0.86f) c = look.print;
      break;
    }
    case 1: {  // polka dots, round on the body (u runs twice as far as v)
      vec2 cell{u * 10.0f, v * 5.0f};
      vec2 centre = glm::floor(cell) + vec2(0.5f);
      if (static_cast<int>(std::floor(cell.y)) % 2 == 1) centre.x = std::floor(cell.x + 0.5f);
      vec2 d = cell - centre;
      if (glm::length(vec2(d.x, d.y)) < 0.3f) c = look.print;
      break;
    }
    case 2: {  // a big star on the chest and on the back, and a band round the hem
      // u runs round the body about 1.8 times as far as v runs up it: squeeze the star's u.
      for (float middle : {0.25f, 0.75f})
        if (inStar(vec2((u - middle) * 7.2f, (v - 0.52f) * 4.0f))) c = look.print;
      if (v < 0.12f) c = scaled(look.ground, 0.7f);
      break;
    }
    default: {  // zigzags round the body
      float zig = std::abs(std::fmod(u * 16.0f, 2.0f) - 1.0f) * 0.06f;
      float band = std::fmod(v + zig, 0.25f);
      if (band < 0.07f && v < 0.9f) c = look.print;
      break;
    }
  }
  // The collar: a darker rim round the neck.
  if (v > 0.93f) c = scaled(look.ground, 0.65f);
  return c;
}

// ---- Skies ------------------------------------------------------------------------------------

// The sky shows about this much wider than tall: measure shapes in even units with it.
constexpr float kSkyAspect = 2.6f;

// A soft puff of cloud centred at c, `size` across, in even units.
float cloud(vec2 p, vec2 c, float size) {
  if (std::abs(p.x - c.x) > size * 1.2f || std::abs(p.y - c.y) > size * 0.7f) return 0.0f;
  float a = 0.0f;
  const vec2 puffs[] = {
      {0.0f, 0.05f}, {-0.55f, -0.1f}, {0.55f, -0.08f}, {0.25f, 0.25f}, {-0.3f, 0.2f}};
  for (vec2 q : puffs) {
    vec2 d = (p - (c + q * size * vec2(1.0f, 0.6f))) / vec2(size * 0.5f, size * 0.3f);
    a = std::max(a, 1.0f - smooth(0.6f, 1.0f, glm::length(d)));
  }
  // Flat along the bottom, as clouds are.
  return a * smooth(c.y - size * 0.22f, c.y - size * 0.12f, p.y);
}

// The skyline's height over the horizon (v) at u, per variant.
float skyline(int variant, float u) {
  switch (variant) {
    case 0: {  // rolling hills with round tree tops
      float hills = 0.07f + 0.04f * std::sin(u * 9.0f + 0.6f) + 0.02f * std::sin(u * 23.0f);
      float cell = std::floor(u * 34.0f);
      float in = u * 34.0f - cell - 0.5f;
      float tree = hash(static_cast<int>(cell), 3) > 0.45f
                       ? 0.07f * std::sqrt(std::max(0.0f, 1.0f - 4.0f * in * in))
                       : 0.0f;
      return hills + tree;
    }
    case 1: {  // a city: blocks of towers
      int column = static_cast<int>(std::floor(u * 40.0f));
      float h = 0.06f + 0.22f * std::pow(hash(column, 7), 2.0f);
      if (hash(column, 11) > 0.85f) h += 0.1f;
      return h;
    }
    default: {  // a few islands far out at sea
      float island = 0.0f;
      for (float at : {0.18f, 0.64f, 0.83f}) {
        float d = (u - at) / 0.07f;
        island = std::max(island, 0.08f * std::max(0.0f, 1.0f - d * d));
      }
      return island;
    }
  }
}

Color skyColour(int variant, bool night, float u, float v, float row) {
  const palette::Scenery& s = palette::kScenery[static_cast<std::size_t>(variant)];
  const Color top = night ? s.nightTop : s.dayTop;
  const Color horizon = night ? s.nightHorizon : s.dayHorizon;
  // The lowest row is the horizon itself: the colour far things fade into.
  if (v < row) return horizon;
  Color c = lerp(horizon, top, smooth(0.0f, 1.0f, v));
  const vec2 p{u * kSkyAspect, v};

  if (night) {
    // Stars, more of them higher up, and a moon.
    int cx = static_cast<int>(u * 150.0f), cy = static_cast<int>(v * 60.0f);
    vec2 centre{(static_cast<float>(cx) + 0.5f) / 150.0f, (static_cast<float>(cy) + 0.5f) / 60.0f};
    float d = glm::length((vec2(u, v) - centre) * vec2(150.0f, 60.0f));
    if (hash(cx, cy, variant) > 0.9f)
      c = over(c, Color::white(), (1.0f - smooth(0.1f, 0.45f, d)) * smooth(0.12f, 0.4f, v));
    const vec2 moon{0.72f * kSkyAspect, 0.62f};
    float r = glm::length(p - moon) / 0.11f;
    float bite = glm::length(p - moon - vec2(0.045f, 0.03f)) / 0.095f;
    if (r < 1.0f && bite > 1.0f)
      c = lerp(c, Color::rgba8(255, 246, 214), 1.0f - smooth(0.9f, 1.0f, r));
    c = over(c, Color::rgba8(200, 190, 255), 0.22f * (1.0f - smooth(1.0f, 3.0f, r)));
  } else {
    // The sun with its glow (low and big at sunset), and a few clouds.
    const vec2 suns[] = {{0.74f, 0.6f}, {0.36f, 0.2f}, {0.24f, 0.62f}};
    const vec2 sun = suns[variant] * vec2(kSkyAspect, 1.0f);
    const float sunSize = variant == 1 ? 0.16f : 0.1f;
    float r = glm::length(p - sun) / sunSize;
    c = over(c, Color::rgba8(255, 250, 220), 0.45f * (1.0f - smooth(1.0f, 4.0f, r)));
    c = lerp(c, Color::rgba8(255, 252, 236), 1.0f - smooth(0.92f, 1.0f, r));
    const vec2 clouds[] = {{0.16f, 0.42f}, {0.52f, 0.7f}, {0.9f, 0.34f}};
    for (int i = 0; i < 3; ++i) {
      float a = cloud(p, clouds[(i + variant) % 3] * vec2(kSkyAspect, 1.0f), 0.42f + 0.1f * i);
      c = over(c, Color::rgba8(255, 255, 255, 235), a * 0.85f);
    }
  }

  // The skyline stands on the horizon, darker by night, with lit windows in the city.
  if (v < skyline(variant, u) + row) {
    Color land = night ? lerp(s.nightHorizon, s.nightTop, 0.6f) : lerp(s.dayHorizon, s.verge, 0.5f);
    if (variant == 2)
      land = night ? scaled(s.nightHorizon, 0.6f) : lerp(s.dayHorizon, s.propMain, 0.45f);
    c = land;
    if (variant == 1) {
      int wx = static_cast<int>(u * 400.0f), wy = static_cast<int>(v * 150.0f);
      bool window = wx % 3 != 0 && wy % 3 != 0 && hash(wx / 3, wy / 3, 5) > (night ? 0.55f : 0.8f);
      if (window) c = night ? Color::rgba8(255, 220, 130) : scaled(land, 1.18f);
    }
  }
  return c;
}

// ---- Track and verge --------------------------------------------------------------------------

constexpr float kTrackHalfWidth = scenes::kTrackWidth * 0.5f;
// Where a verge's kerb ends, beyond the track's edge.
constexpr float kKerbEnd = kTrackHalfWidth + 0.6f;

// v across the track to the distance from its middle in units.
float acrossTrack(float v) {
  return (v - 0.5f) * scenes::kTrackWidth;
}

Color trackColour(int variant, float u, float v) {
  const palette::Scenery& s = palette::kScenery[static_cast<std::size_t>(variant)];
  const float x = acrossTrack(v);
  Color c =
      scaled(s.track, 1.0f - 0.12f * smooth(kTrackHalfWidth - 1.5f, kTrackHalfWidth, std::abs(x)));
  // Faint tiles down the track, so that its speed shows.
  float tile = std::fmod(u * 8.0f, 1.0f);
  if (tile < 0.04f) c = scaled(c, 0.9f);
  // The edges.
  float edge = std::abs(std::abs(x) - (kTrackHalfWidth - 0.2f));
  c = lerp(c, s.trackLine, 1.0f - smooth(0.06f, 0.1f, edge));
  // Dashed lane marks between three lanes.
  float lane = std::abs(std::abs(x) - scenes::kTrackWidth / 6.0f);
  bool dash = std::fmod(u * 4.0f, 1.0f) < 0.5f;
  if (dash) c = lerp(c, s.trackLine.withAlpha(1.0f), 0.75f * (1.0f - smooth(0.035f, 0.06f, lane)));
  return c;
}

Color vergeColour(int variant, float u, float v) {
  const palette::Scenery& s = palette::kScenery[static_cast<std::size_t>(variant)];
  const float x = (v - 0.5f) * 40.0f, z = u * 30.0f;
  Color c = s.verge;
  switch (variant) {
    case 0: {  // mown grass in stripes, with flowers in it
      if (static_cast<int>(std::floor(std::abs(x) / 2.0f)) % 2 == 0) c = s.vergeDetail;
      int cx = static_cast<int>(std::floor(x * 1.6f)), cz = static_cast<int>(std::floor(z * 1.6f));
      if (hash(cx, cz, 1) > 0.94f && std::abs(x) > kKerbEnd) {
        const Color flowers[] = {s.propSecond, s.propLight, Color::white()};
        c = flowers[static_cast<int>(hash(cx, cz, 2) * 3.0f) % 3];
      }
      break;
    }
    case 1: {  // paving slabs and a kerb along the track
      float fx = std::fmod(std::abs(x) + 0.1f, 1.25f), fz = std::fmod(z, 1.25f);
      if (fx < 0.08f || fz < 0.08f)
        c = scaled(s.verge, 0.8f);
      else if (hash(static_cast<int>(std::abs(x) / 1.25f), static_cast<int>(z / 1.25f), 4) > 0.7f)
        c = s.vergeDetail;
      if (std::abs(x) < kKerbEnd) c = s.vergeDetail;
      break;
    }
    default: {  // rippled sand, shells, and the sea at the far edges
      float ripple = 0.5f + 0.5f * std::sin(z * 2.2f + std::sin(x * 0.7f) * 1.5f);
      c = lerp(s.verge, s.vergeDetail, ripple * 0.6f);
      int cx = static_cast<int>(std::floor(x * 2.0f)), cz = static_cast<int>(std::floor(z * 2.0f));
      if (hash(cx, cz, 6) > 0.96f) c = Color::rgba8(250, 236, 220);
      float shore = std::abs(x) - 16.5f + 0.4f * std::sin(z * 0.8f);
      if (shore > 0.0f)
        c = lerp(Color::rgba8(240, 250, 250), Color::rgba8(40, 150, 170),
                 smooth(0.0f, 0.8f, shore));
      break;
    }
  }
  return c;
}

// ---- Milestone banners ------------------------------------------------------------------------

// Which of a seven-segment digit's segments are lit: a, b, c, d, e, f, g.
constexpr std::array<unsigned, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Distance from p (in a digit's box: x 0..1, y 0..2) to the nearest lit stroke of `digit`.
float digitDistance(vec2 p, int digit) {
  const vec2 a{0.0f, 2.0f}, b{1.0f, 2.0f}, c{1.0f, 1.0f}, d{0.0f, 1.0f}, e{0.0f, 0.0f},
      f{1.0f, 0.0f};
  const std::array<std::pair<vec2, vec2>, 7> strokes = {
      {{a, b}, {b, c}, {c, f}, {e, f}, {d, e}, {a, d}, {d, c}}};
  float best = 1e9f;
  for (int s = 0; s < 7; ++s)
    if (kSegments[static_cast<std::size_t>(digit)] & (1u << s))
      best = std::min(best, segmentDistance(p, strokes[static_cast<std::size_t>(s)].first,
                                            strokes[static_cast<std::size_t>(s)].second));
  return best;
}

float percentDistance(vec2 p) {
  float slash = segmentDistance(p, {0.0f, 0.0f}, {1.0f, 2.0f});
  float top = std::abs(glm::length(p - vec2(0.15f, 1.7f)) - 0.18f);
  float bottom = std::abs(glm::length(p - vec2(0.85f, 0.3f)) - 0.18f);
  return std::min({slash, top, bottom});
}

// Painted with one sample a pixel: every edge is smoothed over `pixel` by its distance instead.
Color milestoneColour(int percent, float u, float v, float pixel) {
  const vec2 size{256.0f, 128.0f};
  const vec2 q = vec2(u, v) * size - size * 0.5f;
  auto pill = [](vec2 p, vec2 half) {
    vec2 d = glm::abs(p) - (half - vec2(half.y));
    return glm::length(glm::max(d, vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - half.y;
  };
  auto inside = [pixel](float distance, float edge) {
    return 1.0f - smooth(edge - pixel, edge + pixel, distance);
  };
  const float shape = pill(q, {118.0f, 46.0f});
  const float shadow =
      0.45f * (1.0f - smooth(-6.0f, 6.0f, pill(q + vec2(0.0f, 8.0f), {118.0f, 46.0f})));
  const float cover = inside(shape, 0.0f);
  if (cover <= 0.0f && shadow <= 0.0f) return Color::clear();

  // A gold pill with a white rim, and "NN%" in white strokes with a dark edge.
  Color fill = lerp(palette::kPerfect, palette::kGoldLight, smooth(-46.0f, 40.0f, q.y));
  fill = lerp(fill, Color::white(), 1.0f - inside(shape, -6.0f));
  const int tens = percent / 10 % 10, ones = percent % 10;
  const float scale = 30.0f;  // a digit's box is scale wide and 2 x scale tall
  const float left = -78.0f, bottom = -30.0f;
  const std::array<float, 3> starts = {left, left + 50.0f, left + 106.0f};
  float d = 1e9f;
  for (int i = 0; i < 3; ++i) {
    vec2 p = (q - vec2(starts[static_cast<std::size_t>(i)], bottom)) / scale;
    if (p.x < -0.6f || p.x > 1.6f || p.y < -0.6f || p.y > 2.6f) continue;
    d = std::min(d, (i == 0   ? digitDistance(p, tens)
                     : i == 1 ? digitDistance(p, ones)
                              : percentDistance(p)) *
                        scale);
  }
  const Color glyph = lerp(palette::kGoldInk, Color::white(), inside(d, 7.0f));
  fill = lerp(fill, glyph, inside(d, 10.5f));

  const float alpha = cover + shadow * (1.0f - cover);
  const float under = shadow * (1.0f - cover) / alpha;
  Color c = lerp(fill, palette::kShadow, under);
  return c.withAlpha(alpha);
}

}  // namespace

std::shared_ptr<engine::Texture> shirtTexture(int index) {
  static std::array<std::shared_ptr<engine::Texture>, kShirtCount> shirts;
  const int i = std::clamp(index, 0, kShirtCount - 1);
  return once<engine::Texture>(shirts[static_cast<std::size_t>(i)], [i] {
    return paintedTexture("shirt" + std::to_string(i), 64, 64,
                          [i](float u, float v) { return shirtColour(i, u, v); });
  });
}

std::shared_ptr<engine::Sprite> skySprite(int variant, bool night) {
  static std::array<std::shared_ptr<engine::Sprite>, 2 * kSceneryCount> skies;
  const int i = std::clamp(variant, 0, kSceneryCount - 1);
  return once<engine::Sprite>(skies[static_cast<std::size_t>(i * 2 + (night ? 1 : 0))], [i, night] {
    const std::string name = (night ? "night" : "day") + std::to_string(i);
    constexpr int kWidth = 192, kHeight = 96;
    auto texture = paintedTexture(
        name, kWidth, kHeight,
        [i, night](float u, float v) { return skyColour(i, night, u, v, 1.0f / kHeight); }, 1);
    texture->wrap = engine::TextureWrap::Clamp;
    return engine::Sprite::fromTexture(name, texture);
  });
}

std::shared_ptr<engine::Texture> trackTexture(int variant) {
  static std::array<std::shared_ptr<engine::Texture>, kSceneryCount> tracks;
  const int i = std::clamp(variant, 0, kSceneryCount - 1);
  return once<engine::Texture>(tracks[static_cast<std::size_t>(i)], [i] {
    return paintedTexture("san" + std::to_string(i), 32, 128,
                          [i](float u, float v) { return trackColour(i, u, v); });
  });
}

std::shared_ptr<engine::Texture> vergeTexture(int variant) {
  static std::array<std::shared_ptr<engine::Texture>, kSceneryCount> verges;
  const int i = std::clamp(variant, 0, kSceneryCount - 1);
  return once<engine::Texture>(verges[static_cast<std::size_t>(i)], [i] {
    return paintedTexture("nen" + std::to_string(i), 64, 128,
                          [i](float u, float v) { return vergeColour(i, u, v); });
  });
}

std::shared_ptr<engine::Sprite> milestoneSprite(int percent) {
  static std::array<std::shared_ptr<engine::Sprite>, 101> banners;
  const int p = std::clamp(percent, 0, 100);
  return once<engine::Sprite>(banners[static_cast<std::size_t>(p)], [p] {
    const std::string name = "milestone" + std::to_string(p);
    auto sprite = engine::Sprite::fromTexture(
        name, paintedTexture(
                  name, 176, 88,
                  [p](float u, float v) { return milestoneColour(p, u, v, 256.0f / 176.0f); }, 1));
    sprite->pixelsPerUnit = 110.0f * 176.0f / 256.0f;
    return sprite;
  });
}

std::shared_ptr<engine::Texture> trailTexture() {
  static std::shared_ptr<engine::Texture> trail;
  return once<engine::Texture>(trail, [] {
    auto t = paintedTexture(
        "trail", 16, 64,
        [](float u, float v) {
          const float across = 1.0f - std::pow(std::abs(u * 2.0f - 1.0f), 2.0f);
          const float along = std::pow(1.0f - v, 1.5f) * smooth(0.0f, 0.08f, v);
          return Color::white().withAlpha(across * along);
        },
        1);
    t->wrap = engine::TextureWrap::Clamp;
    return t;
  });
}

std::shared_ptr<engine::Texture> ringParticleTexture() {
  static std::shared_ptr<engine::Texture> ring;
  return once<engine::Texture>(ring, [] {
    auto t = paintedTexture(
        "ringParticle", 64, 64,
        [](float u, float v) {
          const float r = glm::length(vec2(u, v) * 2.0f - vec2(1.0f));
          const float band = 1.0f - smooth(0.0f, 0.09f, std::abs(r - 0.86f));
          const float glow = 0.35f * (1.0f - smooth(0.0f, 0.22f, std::abs(r - 0.86f)));
          return Color::white().withAlpha(std::max(band, glow));
        },
        1);
    t->wrap = engine::TextureWrap::Clamp;
    return t;
  });
}

std::shared_ptr<engine::Texture> sparkleTexture() {
  static std::shared_ptr<engine::Texture> sparkle;
  return once<engine::Texture>(sparkle, [] {
    auto t = paintedTexture(
        "sparkle", 32, 32,
        [](float u, float v) {
          const vec2 p = glm::abs(vec2(u, v) * 2.0f - vec2(1.0f));
          const float r = glm::length(p);
          // Two crossed streaks over a round glow.
          const float streaks =
              std::max(1.0f - smooth(0.0f, 0.12f, p.x) * 1.0f, 1.0f - smooth(0.0f, 0.12f, p.y)) *
              (1.0f - smooth(0.2f, 1.0f, r));
          const float core = 1.0f - smooth(0.0f, 0.55f, r);
          return Color::white().withAlpha(std::clamp(std::max(streaks, core), 0.0f, 1.0f));
        },
        1);
    t->wrap = engine::TextureWrap::Clamp;
    return t;
  });
}

std::shared_ptr<engine::Texture> confettiTexture() {
  static std::shared_ptr<engine::Texture> confetti;
  return once<engine::Texture>(confetti, [] {
    auto t = paintedTexture(
        "confetti", 16, 16,
        [](float u, float v) {
          const vec2 p = glm::abs(vec2(u, v) * 2.0f - vec2(1.0f));
          const float inside = 1.0f - smooth(0.45f, 0.6f, std::max(p.x * 0.7f, p.y));
          return Color::white().withAlpha(inside);
        },
        1);
    t->wrap = engine::TextureWrap::Clamp;
    return t;
  });
}

}  // namespace art
