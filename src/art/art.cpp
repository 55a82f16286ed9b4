// Procedural art shared by the scenes (art.h): meshes, textures and painted sprites.
#include "art/art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

using engine::vec2;
using engine::vec3;

namespace {

// Appends four corners of its own and the triangles a-b-c and a-c-d. No corner is shared with
// another quad, so each face of a box can keep its own normal. The corner order sets the facing:
// (b - a) x (c - a) points to the front.
void quad(engine::Mesh& mesh, vec3 a, vec3 b, vec3 c, vec3 d) {
  // Read before the corners go in, so the indices start at this quad's own: for a second quad it
  // is 4, giving 4, 5, 6 and 4, 6, 7.
  auto first = static_cast<std::uint32_t>(mesh.positions.size());
  mesh.positions.insert(mesh.positions.end(), {a, b, c, d});
  mesh.uvs.insert(mesh.uvs.end(), {vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)});
  mesh.indices.insert(mesh.indices.end(),
                      {first, first + 1, first + 2, first, first + 2, first + 3});
}

std::shared_ptr<engine::Mesh> finish(std::shared_ptr<engine::Mesh> mesh) {
  mesh->recalculateNormals();
  return mesh;
}

// The angle of step `index` of `steps` round a full turn, in radians.
float turnAngle(int index, int steps) {
  // Index `steps` gives the full turn, so the last segment of a loop ends where the first began.
  // With 4 steps, index 1 is a quarter turn, about 1.571.
  return 2.0f * 3.14159265f * static_cast<float>(index) / static_cast<float>(steps);
}

}  // namespace

// Six separate quads, 24 vertices in all, each showing the whole texture. The corner orders below
// differ from face to face so that every normal points outwards; reordering one turns that face
// inside out.
std::shared_ptr<engine::Mesh> box(vec3 size, bool baseAtOrigin) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "box";
  vec3 half = size * 0.5f;
  // With a height of 2 the box runs from 0 to 2 when it stands on the origin, and from -1 to 1
  // when it is centred.
  float bottom = baseAtOrigin ? 0.0f : -half.y, top = baseAtOrigin ? size.y : half.y;
  vec3 corner[8] = {{-half.x, bottom, -half.z}, {half.x, bottom, -half.z}, {half.x, top, -half.z},
                    {-half.x, top, -half.z},    {-half.x, bottom, half.z}, {half.x, bottom, half.z},
                    {half.x, top, half.z},      {-half.x, top, half.z}};
  quad(*mesh, corner[0], corner[3], corner[2], corner[1]);  // -z
  quad(*mesh, corner[4], corner[5], corner[6], corner[7]);  // +z
  quad(*mesh, corner[0], corner[4], corner[7], corner[3]);  // -x
  quad(*mesh, corner[1], corner[2], corner[6], corner[5]);  // +x
  quad(*mesh, corner[3], corner[7], corner[6], corner[2]);  // +y
  quad(*mesh, corner[0], corner[1], corner[5], corner[4]);  // -y
  return finish(mesh);
}

// Starts at z = 0 and runs to z = `length`, centred on x only. The corner order makes it face up.
std::shared_ptr<engine::Mesh> ground(float width, float length) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "ground";
  float halfWidth = width * 0.5f;
  quad(*mesh, {-halfWidth, 0, 0}, {-halfWidth, 0, length}, {halfWidth, 0, length},
       {halfWidth, 0, 0});
  return finish(mesh);
}

// A flat band in the XY plane facing +z. `radius` is the middle of the band: radius 1 with
// thickness 0.2 covers 0.9 to 1.1.
std::shared_ptr<engine::Mesh> ring(float radius, float thickness, int segments) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "ring";
  float inner = radius - thickness * 0.5f, outer = radius + thickness * 0.5f;
  for (int i = 0; i < segments; ++i) {
    float from = turnAngle(i, segments), to = turnAngle(i + 1, segments);
    vec3 innerFrom{inner * std::cos(from), inner * std::sin(from), 0},
        outerFrom{outer * std::cos(from), outer * std::sin(from), 0};
    vec3 innerTo{inner * std::cos(to), inner * std::sin(to), 0},
        outerTo{outer * std::cos(to), outer * std::sin(to), 0};
    quad(*mesh, innerFrom, outerFrom, outerTo, innerTo);
  }
  return finish(mesh);
}

// A shallow pyramid over a star: vertex 0 is the centre, pushed out to -z by half the depth, and
// the ten rim points lie at z = 0. Only the side towards -z has triangles; the back is open.
std::shared_ptr<engine::Mesh> starShape(float radius, float depth) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "star";
  mesh->positions.push_back({0, 0, -depth * 0.5f});
  // Ten points round the centre: the tips and, between them, the inner corners.
  for (int i = 0; i < 10; ++i) {
    // Starts at the top and goes round in steps of 36 degrees: point 0 is a tip at 90 degrees,
    // point 1 an inner corner at 126.
    float angle = 3.14159265f * 0.5f + 3.14159265f * static_cast<float>(i) / 5.0f;
    float reach = i % 2 == 0 ? radius : radius * 0.45f;
    mesh->positions.push_back({reach * std::cos(angle), reach * std::sin(angle), 0});
  }
  for (std::uint32_t i = 0; i < 10; ++i) {
    // Rim points are vertices 1 to 10, after the centre. The modulo closes the outline: for i = 9
    // the point is 10 and the next is 1.
    std::uint32_t point = 1 + i, next = 1 + (i + 1) % 10;
    mesh->indices.insert(mesh->indices.end(), {0, next, point});
  }
  // Every vertex has the same texture coordinate, so a texture on the star shows as the one colour
  // at its middle.
  mesh->uvs.assign(mesh->positions.size(), vec2(0.5f));
  return finish(mesh);
}

// Only the side wall, standing on y = 0, with both ends open. Each segment shows the whole
// texture, so 8 segments repeat it 8 times round.
std::shared_ptr<engine::Mesh> cylinder(float radius, float height, int segments) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "cylinder";
  for (int i = 0; i < segments; ++i) {
    float from = turnAngle(i, segments), to = turnAngle(i + 1, segments);
    vec3 footFrom{radius * std::cos(from), 0, radius * std::sin(from)};
    vec3 footTo{radius * std::cos(to), 0, radius * std::sin(to)};
    quad(*mesh, footFrom, footTo, footTo + vec3(0, height, 0), footFrom + vec3(0, height, 0));
  }
  return finish(mesh);
}

std::shared_ptr<engine::Texture> flat(const std::string& name, Color colour, int size) {
  return engine::Texture::make(name, size, size, colour);
}

// Integer division gives each row its band: with 4 bands, rows 0 to 15 are `a` and 16 to 31 are
// `b`. An even number of bands ends on `b`, so the pattern still alternates where the texture
// repeats; an odd number puts two `a` bands together there.
std::shared_ptr<engine::Texture> stripes(const std::string& name, Color a, Color b, int bands) {
  const int width = 8, height = 64;
  auto texture = engine::Texture::make(name, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texture->setPixel(x, y, (y * bands / height) % 2 == 0 ? a : b);
  return texture;
}

// Row 0 is the bottom. Dividing by height - 1 makes the last row, 127, exactly `top`.
std::shared_ptr<engine::Texture> gradient(const std::string& name, Color bottom, Color top) {
  const int width = 4, height = 128;
  auto texture = engine::Texture::make(name, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      texture->setPixel(x, y, engine::lerp(bottom, top, static_cast<float>(y) / (height - 1)));
  return texture;
}

std::shared_ptr<engine::Sprite> sprite(const std::string& name, Color colour, int width,
                                       int height) {
  return engine::Sprite::fromTexture(name, engine::Texture::make(name, width, height, colour));
}

std::shared_ptr<engine::Sprite> disc(const std::string& name, Color colour, int size) {
  auto texture = engine::Texture::make(name, size, size, Color::clear());
  // The centre lies between pixels for an even size (31.5 for 64), which keeps the disc symmetric.
  float centre = (static_cast<float>(size) - 1.0f) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // From the centre, as a share of the radius.
      float reach =
          std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
      // Opaque up to 0.85 of the radius, then a straight fall to nothing at the rim: 0.925 gives a
      // half. This ramp is what smooths the edge, as each pixel is worked out only once here.
      float alpha = reach < 0.85f ? 1.0f : (reach < 1.0f ? (1.0f - reach) / 0.15f : 0.0f);
      texture->setPixel(x, y, colour.withAlpha(colour.a * alpha));
    }
  return engine::Sprite::fromTexture(name, texture);
}

std::shared_ptr<engine::Material> material(const std::string& name, engine::ShaderKind shader,
                                           Color colour, std::shared_ptr<engine::Texture> texture) {
  auto made = std::make_shared<engine::Material>();
  made->name = name;
  made->shader = shader;
  made->color = colour;
  made->mainTexture = std::move(texture);
  return made;
}

// ---- Interface icons and panels ------------------------------------------------------------

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Points of the unit square mapped to [-1, 1] on both axes.
vec2 centred(float u, float v) {
  // The middle of the square becomes (0, 0), and v = 0.25 becomes -0.5. Positive y is up, as
  // texture row 0 is the bottom.
  return {u * 2.0f - 1.0f, v * 2.0f - 1.0f};
}

// Whether `point` is inside the polygon of `count` corners (an even-odd crossing count).
bool insidePolygon(vec2 point, const vec2* corners, int count) {
  bool inside = false;
  // `j` trails `i` by one and starts at the last corner, so the edge that closes the polygon is
  // tested too.
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const vec2 a = corners[i], b = corners[j];
    // The strict comparison on both ends counts a corner level with the point once, not twice. It
    // also passes over level edges, so the division below never has a zero divisor.
    if ((a.y > point.y) != (b.y > point.y) &&
        point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

// The star's corners in [-1, 1] coordinates, tips and inner corners by turns from the top. A
// five-pointed star reaches 0.97 up but only about 0.78 down; moving it down by 0.06 makes that
// 0.91 and 0.84, which sits better in the square.
struct StarOutline {
  vec2 corners[10];
  StarOutline() {
    for (int i = 0; i < 10; ++i) {
      float angle = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
      float reach = i % 2 == 0 ? 0.97f : 0.44f;
      corners[i] = {reach * std::cos(angle), reach * std::sin(angle) - 0.06f};
    }
  }
};

bool insideStar(vec2 point) {
  // Built on the first call and kept, since painting asks this for every sample of every pixel.
  static const StarOutline star;
  return insidePolygon(point, star.corners, 10);
}

// Inside the heart curve (x² + y² - 1)³ - x² y³ <= 0, scaled and raised to fill the square.
bool insideHeart(vec2 point) {
  // Multiplying by 1.3 shrinks the shape to fit the square. The added 0.12 evens out the space
  // above and below: the curve's foot at y = -1 lands at -1.12 / 1.3, about -0.86.
  float x = point.x * 1.3f, y = point.y * 1.3f + 0.12f;
  float circle = x * x + y * y - 1.0f;
  return circle * circle * circle - x * x * y * y * y <= 0.0f;
}

// The point is inside when it lies on the same side of all three edges. Mixed signs mean outside,
// so the corners may come in either order, and a point exactly on an edge counts as inside.
bool insideTriangle(vec2 point, vec2 a, vec2 b, vec2 c) {
  // Which side of the edge from `from` to `to` a point is on, by the sign.
  auto side = [](vec2 from, vec2 to, vec2 q) {
    return (to.x - from.x) * (q.y - from.y) - (to.y - from.y) * (q.x - from.x);
  };
  float sideAB = side(a, b, point), sideBC = side(b, c, point), sideCA = side(c, a, point);
  bool negative = sideAB < 0 || sideBC < 0 || sideCA < 0;
  bool positive = sideAB > 0 || sideBC > 0 || sideCA > 0;
  return !(negative && positive);
}

// Signed distance from `point` to a box of half-size `half` with corners rounded by `radius`.
float roundedBoxDistance(vec2 point, vec2 half, float radius) {
  // Negative inside, zero on the outline, positive outside, in the units of `point`. With half
  // (10, 10) and radius 4, the point (10, 0) gives beyond = (4, -6) and 4 + 0 - 4 = 0, while the
  // centre gives 0 - 6 - 4 = -10. The radius must not exceed the smaller half.
  vec2 beyond = glm::abs(point) - (half - vec2(radius));
  return glm::length(glm::max(beyond, vec2(0.0f))) + std::min(std::max(beyond.x, beyond.y), 0.0f) -
         radius;
}

// Adds the same amount to each channel, darkening when it is negative, and leaves alpha alone.
Color shaded(Color colour, float amount) {
  return {std::clamp(colour.r + amount, 0.0f, 1.0f), std::clamp(colour.g + amount, 0.0f, 1.0f),
          std::clamp(colour.b + amount, 0.0f, 1.0f), colour.a};
}

}  // namespace

namespace {

// The painting's pixels, each the mean of its samples weighted by their alpha.
void paintPixels(engine::Texture& texture, const std::function<Color(float u, float v)>& shade,
                 int samples) {
  const int width = texture.width, height = texture.height;
  // Starts every pixel as transparent black, which is what stays where no sample has any alpha.
  // Negative sizes count as zero.
  texture.pixels.assign(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0);
  // Below 1 there would be no samples and the weight would divide by zero.
  samples = std::max(samples, 1);
  const float weight = 1.0f / static_cast<float>(samples * samples);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The samples' colours, weighted by their alpha, and the alpha they add up to.
      float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
      for (int sampleY = 0; sampleY < samples; ++sampleY)
        for (int sampleX = 0; sampleX < samples; ++sampleX) {
          // Samples sit at the centres of a grid inside the pixel: with 2 a side, pixel 0 of a
          // width of 4 is sampled at u = 0.0625 and 0.1875.
          float u = (static_cast<float>(x) + (static_cast<float>(sampleX) + 0.5f) / samples) /
                    static_cast<float>(width);
          float v = (static_cast<float>(y) + (static_cast<float>(sampleY) + 0.5f) / samples) /
                    static_cast<float>(height);
          Color colour = shade(u, v);
          red += colour.r * colour.a;
          green += colour.g * colour.a;
          blue += colour.b * colour.a;
          alpha += colour.a;
        }
      // Dividing by the summed alpha keeps clear samples from darkening an edge: one opaque red
      // sample among four gives pure red at alpha 0.25. The test also avoids dividing by zero.
      if (alpha > 0.0f)
        texture.setPixel(x, y, {red / alpha, green / alpha, blue / alpha, alpha * weight});
    }
  texture.revision = 0;
}

}  // namespace

// Sets the name and size and leaves the pixels to the painter. `shade` is copied into it and may
// run long after this call, so it must not refer to the caller's locals; the sprite functions
// below capture by value for that reason.
std::shared_ptr<engine::Texture> paintedTexture(const std::string& name, int width, int height,
                                                const std::function<Color(float u, float v)>& shade,
                                                int samples) {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = name;
  texture->width = width;
  texture->height = height;
  // Painted when a renderer first needs the pixels (a headless run never does).
  texture->painter = [shade, samples](engine::Texture& t) { paintPixels(t, shade, samples); };
  return texture;
}

std::shared_ptr<engine::Sprite> painted(const std::string& name, int width, int height,
                                        const std::function<Color(float u, float v)>& shade) {
  // Two samples a side, four a pixel, soften the shapes below, whose tests answer only inside or
  // outside.
  return engine::Sprite::fromTexture(name, paintedTexture(name, width, height, shade, 2));
}

std::shared_ptr<engine::Sprite> roundedRect(const std::string& name, Color fill, int width,
                                            int height, float radius, Color border,
                                            float borderWidth) {
  const vec2 size(static_cast<float>(width), static_cast<float>(height));
  // Limited to half the shorter side, where the ends become half circles: for 100 by 40, any
  // radius above 20 acts as 20.
  radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
  return painted(name, width, height, [=](float u, float v) {
    // Measured in pixels from the centre, not in u and v, so corners and border keep their
    // proportions on a panel that is not square.
    float edge = roundedBoxDistance(vec2(u, v) * size - size * 0.5f, size * 0.5f, radius);
    if (edge > 0.0f) return Color::clear();
    // The border lies within the outline: a width of 3 colours the outermost 3 pixels and the size
    // stays the same. A border with no alpha leaves the fill to reach the edge.
    return border.a > 0.0f && edge > -borderWidth ? border : fill;
  });
}

std::shared_ptr<engine::Sprite> shadowedPanel(const std::string& name, Color fill, int width,
                                              int height, float radius, Color border,
                                              float borderWidth, float shadow) {
  const vec2 size(static_cast<float>(width), static_cast<float>(height));
  // Leaves `shadow` pixels free on each side: 200 by 100 with a shadow of 10 gives a half-size of
  // (90, 40). The shadow may be at most half the shorter side, or the clamp below gets an upper
  // bound under zero.
  const vec2 half = size * 0.5f - vec2(shadow);
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  // The panel goes up by this and its shadow down by as much, so the two are 0.7 of `shadow`
  // apart.
  const vec2 lift{0.0f, shadow * 0.35f};
  return painted(name, width, height, [=](float u, float v) {
    const vec2 point = vec2(u, v) * size - size * 0.5f;
    const float edge = roundedBoxDistance(point - lift, half, radius);
    if (edge <= 0.0f) return border.a > 0.0f && edge > -borderWidth ? border : fill;
    // The shadow: the same shape a little lower, fading out over `shadow` pixels.
    const float shadowEdge = roundedBoxDistance(point + lift, half, radius);
    // A shadow of 0 is tested first, as it would divide by zero. Squaring the fade below softens
    // the outer part: halfway out, alpha is 0.5 * 0.25 = 0.125.
    const float fade = shadow > 0.0f ? std::clamp(1.0f - shadowEdge / shadow, 0.0f, 1.0f) : 0.0f;
    return Color::rgba8(8, 2, 24).withAlpha(0.5f * fade * fade);
  });
}

// Sizes follow from the height: at 100 the shadow is 8, the pill's half-height and radius 42 and
// the lip 7. The radius is not limited by the width, so the button must be at least as wide as it
// is high.
std::shared_ptr<engine::Sprite> buttonFace(const std::string& name, Color colour, int width,
                                           int height) {
  const vec2 size(static_cast<float>(width), static_cast<float>(height));
  const float shadow = std::max(2.0f, size.y * 0.08f);
  const vec2 half = size * 0.5f - vec2(shadow);
  const float radius = half.y;
  const float lip = size.y * 0.07f;
  return painted(name, width, height, [=](float u, float v) {
    const vec2 point = vec2(u, v) * size - size * 0.5f;
    const vec2 up{0.0f, shadow * 0.4f};
    const float edge = roundedBoxDistance(point - up, half, radius);
    if (edge <= 0.0f) {
      // The face, lit from above, with a darker lip where the pill meets the ground.
      const float rise = (point.y - up.y + half.y) / (2.0f * half.y);
      // The face is shorter than the pill by `lip` and moved up by half of it, so their tops meet
      // and the lip shows only at the foot: at height 100 the pill spans -42 to 42 and the face
      // -35 to 42.
      const float faceEdge = roundedBoxDistance(point - up - vec2(0.0f, lip * 0.5f),
                                                half - vec2(0.0f, lip * 0.5f), radius);
      if (faceEdge > 0.0f) return shaded(colour, -0.16f);
      // `rise` is 0 at the pill's foot and 1 at its top, so the shade runs from -0.05 to +0.09.
      Color face = shaded(colour, -0.05f + 0.14f * rise);
      // A soft highlight across the upper part.
      if (rise > 0.55f && edge < -size.y * 0.12f) face = shaded(face, 0.05f);
      return face;
    }
    const float shadowEdge = roundedBoxDistance(point + up, half, radius);
    const float fade = std::clamp(1.0f - shadowEdge / shadow, 0.0f, 1.0f);
    return Color::rgba8(8, 2, 24).withAlpha(0.45f * fade * fade);
  });
}

std::shared_ptr<engine::Sprite> starIcon(const std::string& name, Color fill, int size,
                                         Color outline) {
  return painted(name, size, size, [=](float u, float v) {
    vec2 point = centred(u, v);
    if (!insideStar(point)) return Color::clear();
    // Dividing the point by 0.8 tests it against a star of 80 percent size; what lies between the
    // two stars is the outline.
    if (outline.a > 0.0f && !insideStar(point / 0.8f)) return outline;
    return fill;
  });
}

std::shared_ptr<engine::Sprite> heartIcon(const std::string& name, Color colour, int size,
                                          bool filled) {
  return painted(name, size, size, [=](float u, float v) {
    vec2 point = centred(u, v);
    if (!insideHeart(point)) return Color::clear();
    // Cuts a heart of 72 percent size out of the middle, leaving a rim. Taking 0.05 off and adding
    // it back makes (0, 0.05) the point it shrinks towards.
    if (!filled && insideHeart((point - vec2(0.0f, 0.05f)) / 0.72f + vec2(0.0f, 0.05f)))
      return Color::clear();
    return colour;
  });
}

std::shared_ptr<engine::Sprite> vinylDisc(const std::string& name, Color label, int size) {
  const Color vinyl = Color::rgba8(24, 22, 32);
  return painted(name, size, size, [=](float u, float v) {
    vec2 point = centred(u, v);
    float reach = glm::length(point);
    // Clear outside the record and in the spindle hole at its centre.
    if (reach > 0.98f || reach < 0.06f) return Color::clear();
    if (reach < 0.34f) return reach > 0.31f ? shaded(label, -0.25f) : label;
    float angle = std::atan2(point.y, point.x);
    // Two opposite streaks of light, at 0.7 radians and half a turn on. The power narrows them;
    // without the max, its even exponent would turn the negative half of the cosine into two more
    // streaks.
    float sheen = std::pow(std::max(0.0f, std::cos(2.0f * (angle - 0.7f))), 10.0f) * 0.22f;
    // Fine rings, lighter and darker by turns, about 0.052 apart (2 pi / 120), which makes some
    // twelve between label and rim.
    float groove = 0.035f * std::sin(reach * 120.0f);
    float rim = reach > 0.94f ? 0.08f : 0.0f;
    return shaded(vinyl, sheen + groove + rim);
  });
}

std::shared_ptr<engine::Sprite> roundIcon(const std::string& name, Color back, Color mark, int size,
                                          IconMark kind) {
  return painted(name, size, size, [=](float u, float v) {
    vec2 point = centred(u, v);
    float reach = glm::length(point);
    if (reach > 0.97f) return Color::clear();
    bool onMark = false;
    switch (kind) {
      case IconMark::Play:
        // The corners' mean x is -0.02, so the triangle's weight is central although its tip
        // reaches further right than its base does left.
        onMark = insideTriangle(point, {-0.26f, -0.42f}, {0.46f, 0.0f}, {-0.26f, 0.42f});
        break;
      case IconMark::Video:
        // A camera seen from the side: a rounded body from -0.5 to 0.16 and a lens that widens to
        // the right.
        onMark = roundedBoxDistance(point - vec2(-0.17f, 0.0f), {0.33f, 0.27f}, 0.08f) <= 0.0f ||
                 insideTriangle(point, {0.2f, 0.0f}, {0.55f, -0.27f}, {0.55f, 0.27f});
        break;
      case IconMark::Close: {
        // In the turned axes the cross is two straight bars: (0.3, 0.3) becomes (0.42, 0), inside
        // the first.
        vec2 turned{(point.x + point.y) * 0.7071f, (point.x - point.y) * 0.7071f};  // by 45 degrees
        onMark = (std::abs(turned.x) < 0.45f && std::abs(turned.y) < 0.09f) ||
                 (std::abs(turned.y) < 0.45f && std::abs(turned.x) < 0.09f);
        break;
      }
      case IconMark::Pause:
        onMark = roundedBoxDistance(point - vec2(-0.2f, 0.0f), {0.09f, 0.38f}, 0.05f) <= 0.0f ||
                 roundedBoxDistance(point - vec2(0.2f, 0.0f), {0.09f, 0.38f}, 0.05f) <= 0.0f;
        break;
    }
    if (onMark) return mark;
    return reach > 0.9f ? shaded(back, -0.12f) : back;
  });
}

std::shared_ptr<engine::Sprite> arcRing(const std::string& name, Color colour, int size,
                                        float thickness, float sweepDegrees) {
  // The outer edge stays at 0.97 whatever the thickness: 0.2 gives a middle of 0.87 and a band
  // from 0.77 to 0.97.
  const float mid = 0.97f - thickness * 0.5f, half = thickness * 0.5f;
  const float sweep = sweepDegrees * kPi / 180.0f;
  // Sine gives x and cosine y because the sweep starts at the top and runs clockwise: 90 degrees
  // ends at (mid, 0), on the right.
  const vec2 start{0.0f, mid}, end{mid * std::sin(sweep), mid * std::cos(sweep)};
  return painted(name, size, size, [=](float u, float v) {
    vec2 point = centred(u, v);
    float reach = glm::length(point);
    if (std::abs(reach - mid) > half) return Color::clear();
    float angle = std::atan2(point.x, point.y);  // 0 at the top, growing clockwise
    // atan2 gives the left half negative angles; a full turn added makes -90 degrees 270, so one
    // comparison with the sweep is enough.
    if (angle < 0.0f) angle += 2.0f * kPi;
    bool onArc = sweepDegrees >= 360.0f || angle <= sweep;
    // A disc at each end rounds the arc off, reaching a little past the sweep. Even a sweep of 0
    // therefore shows a dot at the top.
    bool onEnd = glm::distance(point, start) <= half || glm::distance(point, end) <= half;
    return onArc || onEnd ? colour : Color::clear();
  });
}

std::shared_ptr<engine::Sprite> glow(const std::string& name, Color colour, int size) {
  return painted(name, size, size, [=](float u, float v) {
    float reach = glm::length(centred(u, v));
    if (reach >= 1.0f) return Color::clear();
    // Squared, so the light gathers in the middle: halfway out a quarter of the alpha is left, and
    // it reaches zero at the rim without a visible edge.
    float fade = (1.0f - reach) * (1.0f - reach);
    return colour.withAlpha(colour.a * fade);
  });
}

}  // namespace art
