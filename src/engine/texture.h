#pragma once
// A texture as data: a name, a size and RGBA8 pixels, row by row from the bottom row up (the
// order OpenGL uploads them in). Textures are shared (materials, sprites) through shared_ptr; a
// renderer uploads one once and again whenever its revision changes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/colour.h"

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Clamp, Repeat };

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Repeat;
  // Bumped by every change through setPixel() or touch(), so a renderer knows to upload again.
  std::uint64_t revision = 0;
  // Pixels painted when first needed: a headless run, which draws nothing, never paints them.
  // Until paint() runs it, `pixels` is empty; pixel() and setPixel() paint first, and whatever
  // reads `pixels` directly (a renderer) calls paint() before.
  std::function<void(Texture&)> painter;

  // Runs the painter, once; nothing when there is none. A texture is never made const, only
  // handed out as one, so painting a const one changes the object its owner made.
  void paint() const {
    if (!painter) return;
    Texture& self = const_cast<Texture&>(*this);
    const std::function<void(Texture&)> paintNow = std::move(self.painter);
    self.painter = nullptr;
    paintNow(self);
  }

  // A texture of the given size, every pixel `fill`.
  static std::shared_ptr<Texture> make(std::string name, int width, int height,
                                       Color fill = Color::white()) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->pixels.resize(static_cast<std::size_t>(width > 0 && height > 0 ? width * height * 4 : 0));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) t->setPixel(x, y, fill);
    t->revision = 0;
    return t;
  }

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  // The pixel at (x, y) from the bottom-left; outside the texture, transparent black.
  Color pixel(int x, int y) const {
    if (!contains(x, y)) return Color::clear();
    paint();
    const std::uint8_t* p = &pixels[index(x, y)];
    return Color::rgba8(p[0], p[1], p[2], p[3]);
  }

  // Sets one pixel; outside the texture, nothing happens.
  void setPixel(int x, int y, Color c) {
    if (!contains(x, y)) return;
    paint();
    std::uint8_t* p = &pixels[index(x, y)];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
    ++revision;
  }

  // Marks the pixels changed after writing `pixels` directly.
  void touch() { ++revision; }

 private:
  std::size_t index(int x, int y) const { return (static_cast<std::size_t>(y) * width + x) * 4; }
  static std::uint8_t toByte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  }
};

}  // namespace engine
