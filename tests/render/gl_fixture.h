#pragma once
// Drawing tests' fixture: one hidden SDL window with an OpenGL 3.3 core context for the whole
// test program (the offscreen video driver, so no display is needed), a framebuffer object of
// the test's size to draw into, and a Renderer. Pixels are read back bottom-left first, as the
// engine's screen points count them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/colour.h"
#include "engine/transform_math.h"
#include "render/renderer.h"

namespace engine {
class World;
}

namespace test_support {

// The test program's context, made on first use; ok() is false (with error()) when none could
// be made.
class GlContext {
 public:
  static GlContext& shared();
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // Makes this context current again (after a test used one of its own).
  void makeCurrent() const;

 private:
  GlContext();
  bool ok_ = false;
  std::string error_;
  void* window_ = nullptr;
  void* context_ = nullptr;
};

// A hidden window with an OpenGL ES 3.0 context, current while it lives; ok() is false when the
// driver has none.
class GlesContext {
 public:
  GlesContext();
  ~GlesContext();
  bool ok() const { return context_ != nullptr; }

 private:
  void* window_ = nullptr;
  void* context_ = nullptr;
};

// An RGBA8 image read back from the framebuffer, rows from the bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // top row first, as readPixels gives them

  // The pixel at (x, y) from the bottom-left.
  engine::Color at(int x, int y) const;
  engine::Color at(engine::vec2 p) const {
    return at(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // Writes a PNG when the environment names a folder in PULSERUN_RENDER_PNG_DIR; returns the path
  // written, or "".
  std::string saveIfAsked(const std::string& name) const;
};

// How far apart two colours are: the largest channel difference, 0..1.
float difference(engine::Color a, engine::Color b);

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sizes the offscreen framebuffer (and the World's screen when given).
  void resize(int width, int height);
  // Draws the World into the framebuffer and reads it back.
  Image draw(engine::World& world, const render::AdPanel* ad = nullptr);

  int width_ = 270;
  int height_ = 480;
  render::Renderer renderer_;

 private:
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depth_ = 0;
};

}  // namespace test_support
