#pragma once
// The full-screen ad panel that the local ad network's shown ad puts over the game: the game's own
// "Sponsored" card, a big count-down in a progress ring, a progress bar, a note on the reward,
// and the close button (dim while closing would forfeit a reward, bright once the ad is over).
// Laid out like the canvases, on a 1080×1920 reference scaled to fit and centred.

#include "engine/ui_rect.h"
#include "render/font_atlas.h"
#include "render/gpu_resources.h"
#include "render/renderer.h"
#include "render/ui_builder.h"

namespace render {

// The panel's places in framebuffer pixels from the bottom-left.
struct AdLayout {
  float scale = 1.0f;  // framebuffer pixels per reference unit
  engine::vec2 origin{0.0f};
  engine::Rect closeButton;  // the round button as drawn
  engine::Rect closeTarget;  // the area a tap closes in: the button and a margin
  // A reference rectangle in framebuffer pixels.
  engine::Rect place(float x, float y, float w, float h) const;
};

AdLayout adLayout(int width, int height);

struct AdPanelArt {
  using Texture = std::shared_ptr<engine::Texture>;
  Texture rounded;      // nine-sliced panels and pills
  Texture softRounded;  // drop shadows
  Texture circle;
  Texture ring;
  Texture cross;
  Texture glow;
  Texture backdrop;
  float roundedRadius = 0.0f;  // the corner radius of `rounded` and `softRounded`, in pixels
  float roundedSize = 1.0f;
};

// Adds the panel to `ui`. `progress` is the share of the ad shown (0..1); `fbToScreen` maps
// framebuffer pixels to the builder's screen pixels.
void buildAdPanel(UiBuilder& ui, FontAtlas* font, const AdPanelArt& art, const AdPanel& ad,
                  float progress, int width, int height, const glm::mat4& fbToScreen);

}  // namespace render
