#pragma once
// One big texture holding the interface's small sprite textures side by side, so that images
// from many sprites draw in one call. A texture gets its place when an image first shows it and
// keeps it while it lives; a change of its pixels is copied again. Places are packed bottom-up,
// each at the lowest spot where it fits, with a margin of repeated edge pixels so that filtering
// never reaches a neighbour. The atlas starts low, as most screens need little of it, and grows
// upwards when a texture needs room (what is placed stays where it is). A new scene starts it low
// again. When it is full at its largest it starts over at the next frame; until then textures
// that did not fit draw alone.

#include <epoxy/gl.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/texture.h"
#include "engine/transform_math.h"

namespace render {

class UiAtlas {
 public:
  static constexpr int kSize = 1024;  // the width, and the height at the largest
  static constexpr int kFirstHeight = 128;
  static constexpr int kLargest = 256;  // textures up to this size on each side go in
  static constexpr int kMargin = 2;

  UiAtlas() = default;
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  // Call once a frame before placing: drops what a full atlas or freed textures left behind.
  void beginFrame();
  // Starts over at the first height at the next frame (a new scene is showing).
  void startOver();
  // Where `texture`'s pixels are in the atlas (x, y, w, h as shares of the atlas at its largest:
  // scale them by uvScale() to sample it), or nothing when it does not go in (too big,
  // nearest-filtered, or no room left this frame). No GL call.
  std::optional<engine::vec4> place(const std::shared_ptr<engine::Texture>& texture);

  // Copies what changed into the GL texture and returns it; needs a current context.
  GLuint upload();
  // Deletes the GL texture (the context is going).
  void release();

  std::size_t placed() const { return places_.size(); }
  int height() const { return height_; }
  // From place()'s shares to the texture's coordinates at its present height.
  engine::vec2 uvScale() const {
    return {1.0f, static_cast<float>(kSize) / static_cast<float>(height_)};
  }

 private:
  struct Place {
    std::weak_ptr<const engine::Texture> source;
    std::uint64_t revision = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool copied = false;
  };
  bool allocate(int w, int h, int& x, int& y);

  std::unordered_map<const engine::Texture*, Place> places_;
  struct Run {
    int x = 0, y = 0, width = 0;
  };
  std::vector<Run> skyline_{{0, 0, kSize}};
  int height_ = kFirstHeight;
  bool full_ = false;
  bool restart_ = false;
  bool startSmall_ = false;
  GLuint id_ = 0;
  int idHeight_ = 0;  // the height the GL texture has
  std::vector<std::uint8_t> scratch_;
};

}  // namespace render
