// Procedural art shared by the scenes (art.h): meshes, textures and painted sprites.
#include "art/art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

using engine::vec2;
using engine::vec3;

namespace {

void quad(engine::Mesh& m, vec3 a, vec3 b, vec3 c, vec3 d) {
  auto base = static_cast<std::uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.uvs.insert(m.uvs.end(), {vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<engine::Mesh> finish(std::shared_ptr<engine::Mesh> m) {
  m->recalculateNormals();
  return m;
}

}  // namespace

std::shared_ptr<engine::Mesh> box(vec3 size, bool baseAtOrigin) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "box";
  vec3 h = size * 0.5f;
  float y0 = baseAtOrigin ? 0.0f : -h.y, y1 = baseAtOrigin ? size.y : h.y;
  vec3 p[8] = {{-h.x, y0, -h.z}, {h.x, y0, -h.z}, {h.x, y1, -h.z}, {-h.x, y1, -h.z},
               {-h.x, y0, h.z},  {h.x, y0, h.z},  {h.x, y1, h.z},  {-h.x, y1, h.z}};
  quad(*m, p[0], p[3], p[2], p[1]);  // -z
  quad(*m, p[4], p[5], p[6], p[7]);  // +z
  quad(*m, p[0], p[4], p[7], p[3]);  // -x
  quad(*m, p[1], p[2], p[6], p[5]);  // +x
  quad(*m, p[3], p[7], p[6], p[2]);  // +y
  quad(*m, p[0], p[1], p[5], p[4]);  // -y
  return finish(m);
}

std::shared_ptr<engine::Mesh> ground(float width, float length) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "ground";
  float w = width * 0.5f;
  quad(*m, {-w, 0, 0}, {-w, 0, length}, {w, 0, length}, {w, 0, 0});
  return finish(m);
}

std::shared_ptr<engine::Mesh> ring(float radius, float thickness, int segments) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "ring";
  float r0 = radius - thickness * 0.5f, r1 = radius + thickness * 0.5f;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * 3.14159265f * static_cast<float>(i + 1) / static_cast<float>(segments);
    vec3 in0{r0 * std::cos(a0), r0 * std::sin(a0), 0},
        out0{r1 * std::cos(a0), r1 * std::sin(a0), 0};
    vec3 in1{r0 * std::cos(a1), r0 * std::sin(a1), 0},
        out1{r1 * std::cos(a1), r1 * std::sin(a1), 0};
    quad(*m, in0, out0, out1, in1);
  }
  return finish(m);
}

std::shared_ptr<engine::Mesh> starShape(float radius, float depth) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "star";
  m->positions.push_back({0, 0, -depth * 0.5f});
  for (int i = 0; i < 10; ++i) {
    float a = 3.14159265f * 0.5f + 3.14159265f * static_cast<float>(i) / 5.0f;
    float r = i % 2 == 0 ? radius : radius * 0.45f;
    m->positions.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  for (std::uint32_t i = 0; i < 10; ++i) {
    std::uint32_t a = 1 + i, b = 1 + (i + 1) % 10;
    m->indices.insert(m->indices.end(), {0, b, a});
  }
  m->uvs.assign(m->positions.size(), vec2(0.5f));
  return finish(m);
}

std::shared_ptr<engine::Mesh> cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "cylinder";
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * 3.14159265f * static_cast<float>(i + 1) / static_cast<float>(segments);
    vec3 b0{radius * std::cos(a0), 0, radius * std::sin(a0)};
    vec3 b1{radius * std::cos(a1), 0, radius * std::sin(a1)};
    quad(*m, b0, b1, b1 + vec3(0, height, 0), b0 + vec3(0, height, 0));
  }
  return finish(m);
}

std::shared_ptr<engine::Texture> flat(const std::string& name, Color colour, int size) {
  return engine::Texture::make(name, size, size, colour);
}

std::shared_ptr<engine::Texture> stripes(const std::string& name, Color a, Color b, int bands) {
  const int w = 8, h = 64;
  auto t = engine::Texture::make(name, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->setPixel(x, y, (y * bands / h) % 2 == 0 ? a : b);
  return t;
}

std::shared_ptr<engine::Texture> gradient(const std::string& name, Color bottom, Color top) {
  const int w = 4, h = 128;
  auto t = engine::Texture::make(name, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->setPixel(x, y, engine::lerp(bottom, top, static_cast<float>(y) / (h - 1)));
  return t;
}

std::shared_ptr<engine::Sprite> sprite(const std::string& name, Color colour, int w, int h) {
  return engine::Sprite::fromTexture(name, engine::Texture::make(name, w, h, colour));
}

std::shared_ptr<engine::Sprite> disc(const std::string& name, Color colour, int size) {
  auto t = engine::Texture::make(name, size, size, Color::clear());
  float c = (static_cast<float>(size) - 1.0f) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / c;
      float alpha = d < 0.85f ? 1.0f : (d < 1.0f ? (1.0f - d) / 0.15f : 0.0f);
      t->setPixel(x, y, colour.withAlpha(colour.a * alpha));
    }
  return engine::Sprite::fromTexture(name, t);
}

std::shared_ptr<engine::Material> material(const std::string& name, engine::ShaderKind shader,
                                           Color colour, std::shared_ptr<engine::Texture> texture) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  m->shader = shader;
  m->color = colour;
  m->mainTexture = std::move(texture);
  return m;
}

// ---- Interface icons and panels ------------------------------------------------------------

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Points of the unit square mapped to [-1, 1] on both axes.
vec2 centred(float u, float v) {
  return {u * 2.0f - 1.0f, v * 2.0f - 1.0f};
}

bool insidePolygon(vec2 p, const vec2* points, int count) {
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const vec2 a = points[i], b = points[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

struct StarOutline {
  vec2 points[10];
  StarOutline() {
    for (int i = 0; i < 10; ++i) {
      float a = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
      float r = i % 2 == 0 ? 0.97f : 0.44f;
      points[i] = {r * std::cos(a), r * std::sin(a) - 0.06f};
    }
  }
};

bool insideStar(vec2 p) {
  static const StarOutline star;
  return insidePolygon(p, star.points, 10);
}

bool insideHeart(vec2 p) {
  float x = p.x * 1.3f, y = p.y * 1.3f + 0.12f;
  float a = x * x + y * y - 1.0f;
  return a * a * a - x * x * y * y * y <= 0.0f;
}

bool insideTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  auto side = [](vec2 p0, vec2 p1, vec2 q) {
    return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x);
  };
  float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// Signed distance from `p` to a box of half-size `half` with corners rounded by `radius`.
float roundedBoxDistance(vec2 p, vec2 half, float radius) {
  vec2 q = glm::abs(p) - (half - vec2(radius));
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

Color shaded(Color c, float amount) {
  return {std::clamp(c.r + amount, 0.0f, 1.0f), std::clamp(c.g + amount, 0.0f, 1.0f),
          std::clamp(c.b + amount, 0.0f, 1.0f), c.a};
}

}  // namespace

std::shared_ptr<engine::Texture> paintedTexture(const std::string& name, int w, int h,
                                                const std::function<Color(float u, float v)>& shade,
                                                int samples) {
  auto t = engine::Texture::make(name, w, h, Color::clear());
  samples = std::max(samples, 1);
  const float weight = 1.0f / static_cast<float>(samples * samples);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / samples) /
                    static_cast<float>(w);
          float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / samples) /
                    static_cast<float>(h);
          Color c = shade(u, v);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      if (a > 0.0f) t->setPixel(x, y, {r / a, g / a, b / a, a * weight});
    }
  t->revision = 0;
  return t;
}

std::shared_ptr<engine::Sprite> painted(const std::string& name, int w, int h,
                                        const std::function<Color(float u, float v)>& shade) {
  return engine::Sprite::fromTexture(name, paintedTexture(name, w, h, shade, 2));
}

std::shared_ptr<engine::Sprite> roundedRect(const std::string& name, Color fill, int w, int h,
                                            float radius, Color border, float borderWidth) {
  const vec2 size(static_cast<float>(w), static_cast<float>(h));
  radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
  return painted(name, w, h, [=](float u, float v) {
    float d = roundedBoxDistance(vec2(u, v) * size - size * 0.5f, size * 0.5f, radius);
    if (d > 0.0f) return Color::clear();
    return border.a > 0.0f && d > -borderWidth ? border : fill;
  });
}

std::shared_ptr<engine::Sprite> shadowedPanel(const std::string& name, Color fill, int w, int h,
                                              float radius, Color border, float borderWidth,
                                              float shadow) {
  const vec2 size(static_cast<float>(w), static_cast<float>(h));
  const vec2 half = size * 0.5f - vec2(shadow);
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const vec2 lift{0.0f, shadow * 0.35f};
  return painted(name, w, h, [=](float u, float v) {
    const vec2 p = vec2(u, v) * size - size * 0.5f;
    const float d = roundedBoxDistance(p - lift, half, radius);
    if (d <= 0.0f) return border.a > 0.0f && d > -borderWidth ? border : fill;
    // The shadow: the same shape a little lower, fading out over `shadow` pixels.
    const float s = roundedBoxDistance(p + lift, half, radius);
    const float fade = shadow > 0.0f ? std::clamp(1.0f - s / shadow, 0.0f, 1.0f) : 0.0f;
    return Color::rgba8(8, 2, 24).withAlpha(0.5f * fade * fade);
  });
}

std::shared_ptr<engine::Sprite> buttonFace(const std::string& name, Color colour, int w, int h) {
  const vec2 size(static_cast<float>(w), static_cast<float>(h));
  const float shadow = std::max(2.0f, size.y * 0.08f);
  const vec2 half = size * 0.5f - vec2(shadow);
  const float radius = half.y;
  const float lip = size.y * 0.07f;
  return painted(name, w, h, [=](float u, float v) {
    const vec2 p = vec2(u, v) * size - size * 0.5f;
    const vec2 up{0.0f, shadow * 0.4f};
    const float d = roundedBoxDistance(p - up, half, radius);
    if (d <= 0.0f) {
      // The face, lit from above, with a darker lip where the pill meets the ground.
      const float height = (p.y - up.y + half.y) / (2.0f * half.y);
      const float faceD = roundedBoxDistance(p - up - vec2(0.0f, lip * 0.5f),
                                             half - vec2(0.0f, lip * 0.5f), radius);
      if (faceD > 0.0f) return shaded(colour, -0.16f);
      Color c = shaded(colour, -0.05f + 0.14f * height);
      // A soft highlight across the upper part.
      if (height > 0.55f && d < -size.y * 0.12f) c = shaded(c, 0.05f);
      return c;
    }
    const float s = roundedBoxDistance(p + up, half, radius);
    const float fade = std::clamp(1.0f - s / shadow, 0.0f, 1.0f);
    return Color::rgba8(8, 2, 24).withAlpha(0.45f * fade * fade);
  });
}

std::shared_ptr<engine::Sprite> starIcon(const std::string& name, Color fill, int size,
                                         Color outline) {
  return painted(name, size, size, [=](float u, float v) {
    vec2 p = centred(u, v);
    if (!insideStar(p)) return Color::clear();
    if (outline.a > 0.0f && !insideStar(p / 0.8f)) return outline;
    return fill;
  });
}

std::shared_ptr<engine::Sprite> heartIcon(const std::string& name, Color colour, int size,
                                          bool filled) {
  return painted(name, size, size, [=](float u, float v) {
    vec2 p = centred(u, v);
    if (!insideHeart(p)) return Color::clear();
    if (!filled && insideHeart((p - vec2(0.0f, 0.05f)) / 0.72f + vec2(0.0f, 0.05f)))
      return Color::clear();
    return colour;
  });
}

std::shared_ptr<engine::Sprite> vinylDisc(const std::string& name, Color label, int size) {
  const Color vinyl = Color::rgba8(24, 22, 32);
  return painted(name, size, size, [=](float u, float v) {
    vec2 p = centred(u, v);
    float r = glm::length(p);
    if (r > 0.98f || r < 0.06f) return Color::clear();
    if (r < 0.34f) return r > 0.31f ? shaded(label, -0.25f) : label;
    float angle = std::atan2(p.y, p.x);
    float sheen = std::pow(std::max(0.0f, std::cos(2.0f * (angle - 0.7f))), 10.0f) * 0.22f;
    float groove = 0.035f * std::sin(r * 120.0f);
    float rim = r > 0.94f ? 0.08f : 0.0f;
    return shaded(vinyl, sheen + groove + rim);
  });
}

std::shared_ptr<engine::Sprite> roundIcon(const std::string& name, Color back, Color mark, int size,
                                          IconMark kind) {
  return painted(name, size, size, [=](float u, float v) {
    vec2 p = centred(u, v);
    float r = glm::length(p);
    if (r > 0.97f) return Color::clear();
    bool onMark = false;
    switch (kind) {
      case IconMark::Play:
        onMark = insideTriangle(p, {-0.26f, -0.42f}, {0.46f, 0.0f}, {-0.26f, 0.42f});
        break;
      case IconMark::Video:
        onMark = roundedBoxDistance(p - vec2(-0.17f, 0.0f), {0.33f, 0.27f}, 0.08f) <= 0.0f ||
                 insideTriangle(p, {0.2f, 0.0f}, {0.55f, -0.27f}, {0.55f, 0.27f});
        break;
      case IconMark::Close: {
        vec2 a{(p.x + p.y) * 0.7071f, (p.x - p.y) * 0.7071f};
        onMark = (std::abs(a.x) < 0.45f && std::abs(a.y) < 0.09f) ||
                 (std::abs(a.y) < 0.45f && std::abs(a.x) < 0.09f);
        break;
      }
    }
    if (onMark) return mark;
    return r > 0.9f ? shaded(back, -0.12f) : back;
  });
}

std::shared_ptr<engine::Sprite> arcRing(const std::string& name, Color colour, int size,
                                        float thickness, float sweepDegrees) {
  const float mid = 0.97f - thickness * 0.5f, half = thickness * 0.5f;
  const float sweep = sweepDegrees * kPi / 180.0f;
  const vec2 start{0.0f, mid}, end{mid * std::sin(sweep), mid * std::cos(sweep)};
  return painted(name, size, size, [=](float u, float v) {
    vec2 p = centred(u, v);
    float r = glm::length(p);
    if (std::abs(r - mid) > half) return Color::clear();
    float angle = std::atan2(p.x, p.y);  // 0 at the top, growing clockwise
    if (angle < 0.0f) angle += 2.0f * kPi;
    bool onArc = sweepDegrees >= 360.0f || angle <= sweep;
    bool onEnd = glm::distance(p, start) <= half || glm::distance(p, end) <= half;
    return onArc || onEnd ? colour : Color::clear();
  });
}

std::shared_ptr<engine::Sprite> glow(const std::string& name, Color colour, int size) {
  return painted(name, size, size, [=](float u, float v) {
    float r = glm::length(centred(u, v));
    if (r >= 1.0f) return Color::clear();
    float fade = (1.0f - r) * (1.0f - r);
    return colour.withAlpha(colour.a * fade);
  });
}

}  // namespace art
