#pragma once
// Builds the interface's triangles: the trees of the World's canvases (images with their fills,
// texts with their outlines and shadows, particles; masks clip their descendants), and shapes
// and texts placed directly in pixels (the ad panel). Issues no GL call.

#include <optional>
#include <vector>

#include "engine/colour.h"
#include "engine/transform_math.h"
#include "render/font_atlas.h"
#include "render/gpu_resources.h"
#include "render/image_geometry.h"
#include "render/text_layout.h"
#include "render/ui_atlas.h"
#include "render/ui_lists.h"

namespace engine {
class SceneObject;
class Image;
}  // namespace engine

namespace render {

class UiBuilder {
 public:
  // The textures the builder draws with besides the images' own.
  struct Textures {
    std::shared_ptr<engine::Texture> white;  // images without a sprite
    std::shared_ptr<engine::Texture> glow;   // particles
  };

  // `screen` is the World's screen in pixels, which the canvases lay out in; `framebuffer` the
  // size drawn into. `font` may be nullptr (no text is drawn).
  UiBuilder(GpuResources& resources, UiAtlas& atlas, FontAtlas* font, Textures textures,
            UiLists& out, engine::vec2 screen, engine::vec2 framebuffer);

  // Everything under a canvas's root object, in tree order.
  void canvas(engine::SceneObject& root);

  // Clips what follows to `screenRect` (screen pixels), or not at all.
  void clip(std::optional<engine::Rect> screenRect);
  // Shapes in a space that `toScreen` maps to screen pixels.
  // `triangles`' texture coordinates are shares of `texture` (nullptr: plain white).
  void shape(const std::shared_ptr<engine::Texture>& texture, std::vector<ShapePoint> triangles,
             const glm::mat4& toScreen, engine::Color colour, UiKind kind = UiKind::Image);
  void text(const TextLayout& layout, const glm::mat4& toScreen);

 private:
  void visit(engine::SceneObject& o, const Scissor& scissor);
  void addImage(const engine::Image& image, const engine::Rect& local, const glm::mat4& toScreen);
  void push(const UiBatch& kind, const UiVertex* vertices, std::size_t count);
  Scissor toFramebuffer(const engine::Rect& screenRect) const;

  GpuResources& res_;
  UiAtlas& atlas_;
  FontAtlas* font_;
  Textures textures_;
  UiLists& out_;
  engine::vec2 screen_;
  engine::vec2 toFramebuffer_;  // framebuffer pixels per screen pixel
  Scissor scissor_;
};

}  // namespace render
