/*
 * Walks a canvas's object tree and appends screen-space triangles to the output lists, cut into
 * batches that share a texture and a scissor. Images and particles go through shape, which prefers
 * the atlas, and labels go through layoutText and text; all of them end in push. Drawing order is
 * the order of appending, so an object's image comes first, then its label, its particles and its
 * children on top. The current scissor is shared state that push stamps on each batch, so it must
 * be set before anything is added.
 */
#include "render/ui_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/particle_effect.h"
#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/ui_mask.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"

namespace render {

namespace {

using engine::vec2;
using engine::vec4;

// Adding a half rounds to the nearest step: 0.5 becomes 128, and values outside 0 to 1 are clamped
// first.
std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

UiVertex vertex(vec2 p, vec2 uv, engine::Color c, UiKind kind, float reach = 0.0f,
                float aa = 0.0f) {
  return {p.x,
          p.y,
          uv.x,
          uv.y,
          {byte(c.r), byte(c.g), byte(c.b), byte(c.a)},
          static_cast<float>(kind),
          reach,
          aa};
}

vec2 apply(const glm::mat4& m, vec2 p) {
  return vec2(m * vec4(p, 0.0f, 1.0f));
}

float luminance(engine::Color c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// A scissor that is off means no limit, so the other one wins. Areas that don't meet give a size
// of zero but stay on, which means nothing shows, not that everything does.
Scissor intersect(const Scissor& a, const Scissor& b) {
  if (!a.on) return b;
  if (!b.on) return a;
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width);
  const int y1 = std::min(a.y + a.height, b.y + b.height);
  return {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

UiBuilder::UiBuilder(GpuResources& resources, UiAtlas& atlas, FontAtlas* font, Textures textures,
                     UiLists& out, vec2 screen, vec2 framebuffer)
    : res_(resources),
      atlas_(atlas),
      font_(font),
      textures_(std::move(textures)),
      out_(out),
      screen_(glm::max(screen, vec2(1.0f))),
      toFramebuffer_(framebuffer / glm::max(screen, vec2(1.0f))) {}

// Rounds outwards so that partly covered pixels stay visible: at 1.5 framebuffer pixels per screen
// pixel, x 3 and width 5 span 4.5 to 12 and become 4 to 12.
Scissor UiBuilder::toFramebuffer(const engine::Rect& r) const {
  const float x0 = std::floor(r.x * toFramebuffer_.x), y0 = std::floor(r.y * toFramebuffer_.y);
  const float x1 = std::ceil((r.x + r.width) * toFramebuffer_.x);
  const float y1 = std::ceil((r.y + r.height) * toFramebuffer_.y);
  return {true, static_cast<int>(x0), static_cast<int>(y0),
          static_cast<int>(std::max(0.0f, x1 - x0)), static_cast<int>(std::max(0.0f, y1 - y0))};
}

// Stays in force until the next call; canvas() also resets it, both before and after its walk.
void UiBuilder::clip(std::optional<engine::Rect> screenRect) {
  scissor_ = screenRect ? toFramebuffer(*screenRect) : Scissor{};
}

void UiBuilder::push(const UiBatch& kind, const UiVertex* vertices, std::size_t count) {
  if (count == 0) return;
  const int first = static_cast<int>(out_.vertices.size());
  out_.vertices.insert(out_.vertices.end(), vertices, vertices + count);
  UiBatch* last = out_.batches.empty() ? nullptr : &out_.batches.back();
  // Only the last batch can be extended: joining an earlier one would change the drawing order and
  // break its run of consecutive vertices. The kind is stored per vertex, so plain and additive
  // quads can share a batch.
  if (last && last->scissor == scissor_ && last->text == kind.text && last->atlas == kind.atlas &&
      last->image == kind.image) {
    last->count += static_cast<int>(count);
    return;
  }
  UiBatch b = kind;
  b.scissor = scissor_;
  b.first = first;
  b.count = static_cast<int>(count);
  out_.batches.push_back(b);
}

void UiBuilder::shape(const std::shared_ptr<engine::Texture>& texture,
                      std::vector<ShapePoint> triangles, const glm::mat4& toScreen,
                      engine::Color colour, UiKind kind) {
  if (triangles.empty() || colour.a <= 0.0f) return;
  const std::shared_ptr<engine::Texture>& t = texture ? texture : textures_.white;
  UiBatch batch;
  if (std::optional<vec4> place = atlas_.place(t)) {
    batch.atlas = true;
    // Shares of the texture become shares of the atlas: with a place at 0.25 and 0.125 wide, a u
    // of 0.5 becomes 0.3125.
    for (ShapePoint& p : triangles) p.uv = vec2(*place) + p.uv * vec2(place->z, place->w);
  } else {
    // Textures the atlas does not take get a batch tied to their own image.
    batch.image = res_.texture(t);
  }
  std::vector<UiVertex> v;
  v.reserve(triangles.size());
  for (const ShapePoint& p : triangles)
    v.push_back(vertex(apply(toScreen, p.position), p.uv, colour, kind));
  push(batch, v.data(), v.size());
}

void UiBuilder::text(const TextLayout& layout, const glm::mat4& toScreen) {
  if (layout.glyphs.empty()) return;
  // Framebuffer pixels per canvas unit, up the text's own y axis.
  const float unit = glm::length(vec2(toScreen[1])) * toFramebuffer_.y;
  std::vector<UiVertex> shadows, glyphs;
  shadows.reserve(layout.glyphs.size() * 6);
  glyphs.reserve(layout.glyphs.size() * 6);
  // The distance field changes by 0.5 over kReach baked pixels, which converts widths in pixels to
  // distances.
  const float distancePerBakePixel = 0.5f / static_cast<float>(FontAtlas::kReach);
  for (const LaidGlyph& g : layout.glyphs) {
    // The minimum of 1 also keeps the next line from dividing by zero when the text is scaled to
    // nothing.
    const float em = std::max(1.0f, g.fontSize * unit);  // framebuffer pixels per em
    // When an em covers half of kBakePixels on screen, one framebuffer pixel spans two baked ones.
    const float bakePerPixel = FontAtlas::kBakePixels / em;
    const float aa = std::min(0.25f, 0.6f * bakePerPixel * distancePerBakePixel);
    // Light text gets a dark outline and a soft shadow so it reads over anything; dark text on
    // a light plate needs neither.
    const bool light = luminance(g.colour) > 0.45f;
    // The outline follows the size within limits: an em of 10 gets 1 pixel, 30 gets 1.8 and 100
    // gets 3. The cap of 0.45 below keeps it inside the 0.5 that the field can express.
    const float outlinePixels = std::clamp(em * 0.06f, 1.0f, 3.0f);
    const float reach =
        light ? std::min(0.45f, outlinePixels * bakePerPixel * distancePerBakePixel) : 0.0f;
    const vec2 corners[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
    // The atlas rectangle's first row is the glyph's top.
    const vec2 uvs[4] = {
        {g.atlasMin.x, g.atlasMax.y}, g.atlasMax, {g.atlasMax.x, g.atlasMin.y}, g.atlasMin};
    // Two triangles share the diagonal from the bottom-left to the top-right corner.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    if (light) {
      // The offset is in the text's own units, right and down as y points up: 1.5 and 3 at a font
      // size of 50.
      const vec2 offset = vec2(0.03f, -0.06f) * g.fontSize;
      const engine::Color shade{0.02f, 0.0f, 0.08f, 0.45f * g.colour.a};
      for (int i : order)
        shadows.push_back(
            vertex(apply(toScreen, corners[i] + offset), uvs[i], shade, UiKind::Shadow,
                   std::min(0.45f, 0.09f * FontAtlas::kBakePixels * distancePerBakePixel),
                   std::min(0.3f, aa * 4.0f)));
    }
    for (int i : order)
      glyphs.push_back(
          vertex(apply(toScreen, corners[i]), uvs[i], g.colour, UiKind::Glyph, reach, aa));
  }
  UiBatch text;
  text.text = true;
  // All shadows go before all glyphs, so that no letter's shadow darkens the letter before it.
  // Both normally land in one batch, as their texture and scissor are the same.
  push(text, shadows.data(), shadows.size());
  push(text, glyphs.data(), glyphs.size());
}

void UiBuilder::addImage(const engine::Image& image, const engine::Rect& local,
                         const glm::mat4& toScreen) {
  ImageShape shape;
  shape.rect = local;
  std::shared_ptr<engine::Texture> texture;
  if (image.sprite) {
    const engine::Sprite& s = *image.sprite;
    texture = s.texture;
    // A clear image (one that only catches pointers) would cost a screenful of blending for
    // nothing.
    if (TextureEntry* e = res_.texture(texture); e && GpuResources::invisible(*e)) return;
    if (texture && texture->width > 0 && texture->height > 0)
      shape.uv = {s.rectPosition.x / static_cast<float>(texture->width),
                  s.rectPosition.y / static_cast<float>(texture->height),
                  s.rectSize.x / static_cast<float>(texture->width),
                  s.rectSize.y / static_cast<float>(texture->height)};
    shape.spritePixels = s.rectSize;
  }
  shape.type = image.type;
  shape.fillMethod = image.fillMethod;
  shape.fillOrigin = image.fillOrigin;
  shape.fillClockwise = image.fillClockwise;
  shape.fillAmount = image.fillAmount();
  shape.preserveAspect = image.preserveAspect;
  // `this->` is needed because the local `shape` hides the method of that name.
  this->shape(texture, imageTriangles(shape), toScreen, image.color());
}

void UiBuilder::canvas(engine::SceneObject& root) {
  scissor_ = {};
  visit(root, Scissor{});
  scissor_ = {};
}

// On entry scissor_ equals `inherited`, and it does again on each way out, so siblings are not
// clipped by one another's masks.
void UiBuilder::visit(engine::SceneObject& o, const Scissor& inherited) {
  if (!o.activeInHierarchy()) return;
  engine::UiRect* rect = nullptr;
  engine::Image* image = nullptr;
  engine::Text* label = nullptr;
  engine::ParticleEffect* effect = nullptr;
  bool masks = false;
  for (const auto& owned : o.components()) {
    engine::Component* c = owned.get();
    // The rectangle is taken before the enabled check, so a disabled one still counts; of the
    // other kinds, the first enabled component is used.
    if (auto* r = dynamic_cast<engine::UiRect*>(c)) {
      rect = r;
      continue;
    }
    if (!c->enabled()) continue;
    if (auto* i = dynamic_cast<engine::Image*>(c)) {
      if (!image) image = i;
    } else if (auto* t = dynamic_cast<engine::Text*>(c)) {
      if (!label) label = t;
    } else if (dynamic_cast<engine::UiMask*>(c)) {
      masks = true;
    } else if (auto* p = dynamic_cast<engine::ParticleEffect*>(c)) {
      if (!effect) effect = p;
    }
  }
  Scissor scissor = inherited;
  // A mask limits its own object's drawing as well as its descendants', and it does nothing
  // without a rectangle.
  if (masks && rect) scissor = intersect(inherited, toFramebuffer(rect->screenRect()));
  // Nested masks only narrow the area, so once it is empty the whole subtree can be skipped.
  if (scissor.on && (scissor.width == 0 || scissor.height == 0)) return;
  scissor_ = scissor;

  if ((image || label) && rect) {
    const engine::Rect local = rect->localRect();
    const glm::mat4& toScreen = o.localToWorld();
    if (image && image->color().a > 0.0f) addImage(*image, local, toScreen);
    if (label && font_ && !label->text.empty() && label->color().a > 0.0f) {
      TextBox box;
      box.rect = local;
      box.fontSize = static_cast<float>(label->fontSize);
      box.bold = label->bold;
      box.alignment = label->alignment;
      box.colour = label->color();
      text(layoutText(*font_, label->text, box), toScreen);
    }
  }
  if (effect && effect->particleCount() > 0) {
    std::vector<ShapePoint> quads;
    // Positions are used as screen pixels, with no object transform: size 10 at (100, 50) covers
    // 95 to 105 by 45 to 55. Colour is set per shape call, hence one call per particle; push joins
    // the quads into a batch again.
    for (const engine::Particle& p : effect->particles()) {
      const float h = p.size * 0.5f;
      const ShapePoint a{{p.position.x - h, p.position.y - h}, {0, 0}};
      const ShapePoint b{{p.position.x + h, p.position.y - h}, {1, 0}};
      const ShapePoint c{{p.position.x + h, p.position.y + h}, {1, 1}};
      const ShapePoint d{{p.position.x - h, p.position.y + h}, {0, 1}};
      const std::vector<ShapePoint> one{a, b, c, a, c, d};
      shape(textures_.glow, one, glm::mat4(1.0f), p.color, UiKind::Additive);
    }
  }
  for (engine::SceneObject* child : o.children()) visit(*child, scissor);
  scissor_ = inherited;
}

}  // namespace render
