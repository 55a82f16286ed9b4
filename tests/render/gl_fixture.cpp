/*
 * Provides the OpenGL contexts, the offscreen framebuffer and the pixel read-back for drawing
 * tests. SetUp fetches the shared context before anything touches GL, starts the renderer and
 * sizes the framebuffer; draw then renders into it and returns an Image. GlesContext takes over as
 * the current context for its lifetime and hands back to the shared one when destroyed.
 */
#include "gl_fixture.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/world.h"

namespace test_support {

// The static local is built once, so a failed setup is not retried and later callers see the same
// error.
GlContext& GlContext::shared() {
  static GlContext context;
  return context;
}

GlContext::GlContext() {
  // The final 0 keeps a driver already named in the environment. This must precede SDL_Init, which
  // picks the driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("SDL_Init: ") + SDL_GetError();
    return;
  }
  // SDL reads these attributes when it creates the window and context, so they are set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_Window* window =
      SDL_CreateWindow("render tests", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error_ = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(window, context);
  window_ = window;
  context_ = context;
  ok_ = true;
}

void GlContext::makeCurrent() const {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

// On failure context_ stays null, which is what ok() reports.
GlesContext::GlesContext() {
  if (!GlContext::shared().ok()) return;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  window_ = SDL_CreateWindow("gles tests", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_) context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(window_));
  if (context_) SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_);
  // The attributes are global to SDL, so the core 3.3 settings are put back for windows made
  // later.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
}

GlesContext::~GlesContext() {
  // The context goes before its window, and the shared one is made current last so that later
  // tests have a context to draw with.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  GlContext::shared().makeCurrent();
}

// Points off the image read the nearest edge pixel. Rows are stored top first, so y is flipped: at
// 270x480, (0, 0) is in row 479, at byte 517320.
engine::Color Image::at(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
  return engine::Color::rgba8(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

std::string Image::saveIfAsked(const std::string& name) const {
  const char* dir = std::getenv("PULSERUN_RENDER_PNG_DIR");
  if (!dir || !*dir) return "";
  std::filesystem::create_directories(dir);
  const std::string path = (std::filesystem::path(dir) / (name + ".png")).string();
  stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
  return path;
}

// Alpha is left out of the comparison.
float difference(engine::Color a, engine::Color b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// A fatal failure here keeps googletest from running the test body.
void RenderTest::SetUp() {
  GlContext& context = GlContext::shared();
  ASSERT_TRUE(context.ok()) << "no OpenGL context: " << context.error();
  std::string error;
  ASSERT_TRUE(renderer_.init(error)) << error;
  resize(width_, height_);
}

// Zeroing the names makes a second call harmless; resize relies on this, as it calls here before
// creating new buffers.
void RenderTest::TearDown() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
}

void RenderTest::resize(int width, int height) {
  TearDown();
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
}

Image RenderTest::draw(engine::World& world, const render::AdPanel* ad) {
  // Bound on each draw, since a test may have bound another framebuffer in between.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  renderer_.drawFrame(world, width_, height_, ad);
  // EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  Image image;
  image.width = width_;
  image.height = height_;
  image.pixels = renderer_.readPixels(width_, height_);
  return image;
}

}  // namespace test_support
