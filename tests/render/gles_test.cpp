// The same renderer on an OpenGL ES 3.0 context, as a phone would give it: its shaders compile
// as GLSL ES 3.00 and it draws, also with its programs loaded back from the disk.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "art/art.h"
#include "art/ui_parts.h"
#include "engine/camera.h"
#include "engine/renderer.h"
#include "engine/ui_canvas.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "gl_fixture.h"
#include "render/program_cache.h"

namespace {

// Draws a red box and a label into a 64 x 64 framebuffer on an ES context, then starts the same
// renderer twice more with a folder for its programs and expects identical pixels. The ES context
// is declared outside the inner block, so the renderer is destroyed while that context still
// lives.
TEST(Gles, TheRendererCompilesAndDrawsOnOpenGlEs) {
  ASSERT_TRUE(test_support::GlContext::shared().ok());
  test_support::GlesContext gles;
  ASSERT_TRUE(gles.ok()) << "the driver gives no OpenGL ES 3.0 context";
  // Confirms that epoxy sees the ES context as current; otherwise the rest would exercise the
  // desktop one.
  ASSERT_FALSE(epoxy_is_desktop_gl());
  {
    render::Renderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;

    engine::World world;
    world.screen() = {64, 64};
    engine::SceneObject& camera = world.createObject("Main Camera");
    camera.setPosition({0.0f, 2.0f, -5.0f});
    camera.lookAt({0.0f, 0.5f, 0.0f});
    camera.addComponent<engine::Camera>();
    world.createObject("box").addComponent<engine::MeshRenderer>(
        art::box(engine::vec3(1.0f)),
        art::material("m", engine::ShaderKind::Lit, engine::Color::rgba8(230, 40, 40)));
    engine::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>(engine::vec2(1080.0f, 1920.0f));
    scenes::label(world, "label", canvas, {0, 700}, {1000, 300}, "ES", 200);

    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 64, 64);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 64, 64);
    // drawFrame is given only a size, so the target is chosen by binding it beforehand.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    renderer.drawFrame(world, 64, 64);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::vector<std::uint8_t> pixels = renderer.readPixels(64, 64);
    // Row 32, column 32, four bytes a pixel: red is at byte 8320 and green at 8321.
    const std::size_t centre = (32 * 64 + 32) * 4;
    EXPECT_GT(pixels[centre], 2 * pixels[centre + 1]) << "the red box in the middle";
    EXPECT_GT(renderer.lastFrame().drawCalls, 2);

    // The programs kept on disk and loaded back, as a phone's second launch would.
    const std::filesystem::path kept = std::filesystem::temp_directory_path() /
                                       ("pulserun-gles-programs-" + std::to_string(getpid()));
    // The process id in the folder's name keeps test programs running side by side apart.
    renderer.keepProgramsIn(kept);
    // The second pass can find what the first one left in the folder.
    for (int launch = 0; launch < 2; ++launch) {
      ASSERT_TRUE(renderer.init(error)) << error;
      renderer.drawFrame(world, 64, 64);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      // The reference is the image drawn before a folder was set, so a reloaded program must match
      // a freshly built one exactly.
      EXPECT_EQ(renderer.readPixels(64, 64), pixels) << "launch " << launch;
    }
    // A driver may offer no way to save programs; the folder may then stay empty.
    if (render::ProgramCache::supported()) {
      EXPECT_FALSE(std::filesystem::is_empty(kept));
    }
    std::filesystem::remove_all(kept);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
  }
}

}  // namespace
