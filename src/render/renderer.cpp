#include "render/renderer.h"

#include <epoxy/gl.h>

#include "engine/camera.h"
#include "engine/world.h"

namespace render {

struct Renderer::State {
  FrameStats stats;
};

Renderer::Renderer() : state_(std::make_unique<State>()) {}
Renderer::~Renderer() = default;

bool Renderer::init(std::string& error) {
  if (epoxy_gl_version() < 30 && !epoxy_is_desktop_gl()) {
    error = "the OpenGL context is older than OpenGL ES 3.0";
    return false;
  }
  return true;
}

void Renderer::drawFrame(engine::World& world, int width, int height) {
  state_->stats = {};
  engine::Color sky = engine::Color::black();
  if (engine::Camera* camera = engine::Camera::main(world)) sky = camera->background;
  glViewport(0, 0, width, height);
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

const FrameStats& Renderer::lastFrame() const {
  return state_->stats;
}

std::vector<std::uint8_t> Renderer::readPixels(int width, int height) const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom row first.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  return pixels;
}

}  // namespace render
