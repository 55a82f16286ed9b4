// The game's icon (app_icon.h).
#include "art/app_icon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "art/art.h"
#include "art/palette.h"
#include "engine/camera.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/world.h"

namespace art {

using engine::Color;
using engine::vec2;

namespace {

// The tile's outline: a rounded square whose sides bend into the corners (a superellipse), the
// shape desktop icons take; below 1 inside, above 1 outside.
float tileShape(vec2 p, float half) {
  constexpr float kRoundness = 5.0f;
  const vec2 q = glm::abs(p) / half;
  return std::pow(std::pow(q.x, kRoundness) + std::pow(q.y, kRoundness), 1.0f / kRoundness);
}

// The tile, filling the square but for a margin that its shadow falls into.
std::shared_ptr<engine::Sprite> tile(int pixels) {
  constexpr float kHalf = 0.88f;   // of the square's half
  constexpr float kLift = 0.025f;  // the tile stands this much above its shadow
  const Color top = palette::kAccent, bottom = palette::kHeroDeep;
  return painted("iconTile", pixels, pixels, [=](float u, float v) {
    const vec2 p{u * 2.0f - 1.0f, v * 2.0f - 1.0f};
    const float edge = tileShape(p - vec2(0.0f, kLift), kHalf);
    if (edge > 1.0f) {
      const float s = tileShape(p + vec2(0.0f, kLift), kHalf);
      const float fade = std::clamp((1.12f - s) / 0.12f, 0.0f, 1.0f);
      return palette::kNight.withAlpha(0.45f * fade * fade);
    }
    // Pink at the top to violet at the foot, with a light from above and a brighter rim.
    const float height = std::clamp((p.y + kHalf) / (2.0f * kHalf), 0.0f, 1.0f);
    Color c = engine::lerp(bottom, top, std::pow(height, 0.8f));
    const float light =
        0.22f * std::exp(-4.0f * glm::dot(p - vec2(-0.25f, 0.6f), p - vec2(-0.25f, 0.6f)));
    const float rim = edge > 0.955f ? 0.12f * height : 0.0f;
    return engine::lerp(c, palette::kAccentLight, std::min(1.0f, light + rim));
  });
}

// A part shown at its sprite's own size, so its pixels land on the screen's one for one.
void part(engine::World& w, engine::SceneObject& canvas, const std::string& name,
          std::shared_ptr<engine::Sprite> sprite, vec2 at) {
  engine::SceneObject& o = w.createObject(name, &canvas);
  auto& rect = o.addComponent<engine::UiRect>(sprite->pixelSize());
  rect.setAnchor({0.5f, 0.5f});
  rect.setAnchoredPosition(at);
  o.addComponent<engine::Image>(std::move(sprite)).setRaycastTarget(false);
}

}  // namespace

engine::Camera& buildAppIcon(engine::World& world, int pixels) {
  auto& camera = world.createObject("Icon Camera").addComponent<engine::Camera>();
  camera.background = Color::clear();
  engine::SceneObject& canvas = world.createObject("Icon");
  const float size = static_cast<float>(pixels);
  canvas.addComponent<engine::Canvas>(vec2(size));

  // Each part's side, a share of the icon's, even so that it centres on whole pixels.
  const auto side = [pixels](float share) {
    return std::max(4, 2 * static_cast<int>(std::lround(share * static_cast<float>(pixels) / 2)));
  };
  part(world, canvas, "Tile", tile(pixels), {0.0f, 0.0f});
  const vec2 centre{0.0f, std::round(size * 0.03f)};
  part(world, canvas, "Glow", glow("iconGlow", palette::kStarGlow.withAlpha(0.75f), side(0.8f)),
       centre);
  part(world, canvas, "Ring",
       arcRing("iconRing", palette::kRing.withAlpha(0.95f), side(0.7f), 0.13f, 360.0f), centre);
  // The star stands out from the ring by a shadow below it and shows its depth by a warm edge
  // round a lighter face, as the track's stars do in the sun.
  const int star = side(0.52f);
  part(world, canvas, "StarShadow",
       starIcon("iconStarShadow", palette::kNight.withAlpha(0.35f), star),
       centre - vec2(0.0f, std::round(size * 0.02f)));
  part(world, canvas, "StarEdge", starIcon("iconStarEdge", palette::kPerfect, star), centre);
  part(world, canvas, "Star", starIcon("iconStar", palette::kStar, side(0.43f)),
       centre + vec2(0.0f, std::round(size * 0.008f)));
  return camera;
}

}  // namespace art
