#pragma once
// Draws a World with OpenGL: what its renderer components, cameras, particles, screen effects and
// UI canvases describe. Needs a current OpenGL 3.3 core (or OpenGL ES 3.0) context, whose entry
// points come through libepoxy; the shaders keep to the GLSL both compile. Nothing here owns a
// window: the platform layer makes the context, calls drawFrame and swaps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace render {

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  // CPU time of building this frame's draw lists from the World, without issuing GL calls.
  double buildMilliseconds = 0.0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the shared GL objects; false with `error` set when the context
  // cannot do what the renderer needs.
  bool init(std::string& error);

  // Draws the World's latest state into the current framebuffer of `width` x `height` pixels.
  void drawFrame(engine::World& world, int width, int height);

  const FrameStats& lastFrame() const;

  // The current framebuffer's pixels as RGBA8, top row first (as a PNG stores them).
  std::vector<std::uint8_t> readPixels(int width, int height) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace render
