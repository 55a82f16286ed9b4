// The 3D part of a frame: meshes lit where the camera puts them, culling, blob shadows, the sky
// behind everything, the colour-fringe pass, and frames that repeat exactly.
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera.h"
#include "engine/renderer.h"
#include "engine/screen_effects.h"
#include "engine/world.h"
#include "gl_fixture.h"
#include "scenes/art.h"

namespace {

using engine::Color;
using engine::vec3;
using test_support::difference;

class SceneRender : public test_support::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    world.screen() = {width_, height_};
    camera = &world.createObject("Main Camera");
    camera->setPosition({0.0f, 3.0f, -8.0f});
    camera->lookAt({0.0f, 0.5f, 0.0f});
    cam = &camera->addComponent<engine::Camera>();
    cam->background = Color::rgba8(40, 60, 120);
  }
  engine::SceneObject& box(vec3 at, Color colour, vec3 size = vec3(1.0f)) {
    engine::SceneObject& o = world.createObject("box");
    o.setPosition(at);
    o.addComponent<engine::MeshRenderer>(art::box(size),
                                         art::material("m", engine::ShaderKind::Lit, colour));
    return o;
  }
  engine::vec2 onScreen(vec3 p) const { return engine::vec2(cam->worldToScreenPoint(p)); }

  engine::World world;
  engine::SceneObject* camera = nullptr;
  engine::Camera* cam = nullptr;
};

TEST_F(SceneRender, ALitBoxShowsWhereTheCameraProjectsIt) {
  box({0.0f, 0.5f, 0.0f}, Color::rgba8(230, 40, 40));
  test_support::Image image = draw(world);
  image.saveIfAsked("lit_box");
  const Color centre = image.at(onScreen({0.0f, 0.5f, 0.0f}));
  EXPECT_GT(centre.r, 0.3f);
  EXPECT_GT(centre.r, centre.g * 2.0f);
  EXPECT_GT(centre.r, centre.b * 1.5f);
  // Far from the box, only sky.
  const Color corner = image.at(5, height_ - 5);
  EXPECT_LT(corner.r, 0.5f);
  EXPECT_GT(corner.b, corner.r);
}

}  // namespace
