// Jointed figures: drawn as their rig's parts where the pose puts them (not as the object's own
// mesh), dressed in the object's material or the rig's colours.
#include <gtest/gtest.h>

#include <memory>

#include "art/art.h"
#include "engine/animation_player.h"
#include "engine/camera.h"
#include "engine/figure.h"
#include "engine/renderer.h"
#include "engine/world.h"
#include "gl_fixture.h"

namespace {

using engine::Color;
using engine::vec3;
using test_support::difference;
using test_support::Image;

const Color kShirt = Color::rgba8(40, 120, 255);
const Color kAccent = Color::rgba8(40, 220, 60);

// A body and an arm hanging from its shoulder; "wave" turns the arm up over half a second.
std::shared_ptr<engine::FigureRig> wavingRig() {
  auto rig = std::make_shared<engine::FigureRig>();
  rig->accent = kAccent;
  engine::FigurePart body{
      "body", -1, {0.0f, 0.6f, 0.0f}, art::box({0.6f, 1.2f, 0.4f}), engine::FigureDress::Material};
  auto arm = art::box({0.9f, 0.25f, 0.25f});
  for (vec3& p : arm->positions) p.x += 0.45f;  // from the joint outwards
  engine::FigurePart shoulder{"arm", 0, {0.3f, 0.45f, 0.0f}, arm, engine::FigureDress::Accent};
  rig->parts = {body, shoulder};
  engine::FigureClip wave{"wave", {}};
  wave.keys.push_back({0.0f, {vec3(0.0f), vec3(0.0f)}, vec3(0.0f)});
  wave.keys.push_back({0.5f, {vec3(0.0f), vec3(0.0f, 0.0f, 80.0f)}, vec3(0.0f)});
  rig->clips = {wave};
  return rig;
}

class FigureRender : public test_support::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    world.screen() = {width_, height_};
    engine::SceneObject& camera = world.createObject("Main Camera");
    camera.setPosition({0.0f, 1.2f, -5.0f});
    camera.lookAt({0.0f, 0.9f, 0.0f});
    cam = &camera.addComponent<engine::Camera>();
    cam->background = Color::rgba8(20, 20, 30);
    figure = &world.createObject("dancer");
    // The object's own mesh is a wide slab that the figure replaces.
    figure->addComponent<engine::MeshRenderer>(
        art::box({4.0f, 0.2f, 0.2f}), art::material("shirt", engine::ShaderKind::Lit, kShirt));
    figure->addComponent<engine::Figure>(wavingRig());
  }
  engine::vec2 onScreen(vec3 p) const { return engine::vec2(cam->worldToScreenPoint(p)); }
  // Where the pose puts a point of part `part` (in the part's own space).
  vec3 posed(const engine::FigurePose& pose, std::size_t part, vec3 local) const {
    return vec3(figure->localToWorld() * pose.parts[part] * engine::vec4(local, 1.0f));
  }
  static float hueDistance(Color a, Color b) {
    auto n = [](Color c) {
      const float m = std::max({c.r, c.g, c.b, 1e-3f});
      return vec3(c.r, c.g, c.b) / m;
    };
    return glm::length(n(a) - n(b));
  }

  engine::World world;
  engine::Camera* cam = nullptr;
  engine::SceneObject* figure = nullptr;
};

TEST_F(FigureRender, PartsStandAtTheirJointsInTheirDress) {
  const auto& rig = *figure->getComponent<engine::Figure>()->rig;
  const engine::FigurePose rest = engine::samplePose(rig, nullptr, 0.0f, 0.0f, true);
  const Image image = draw(world);
  image.saveIfAsked("figure_rest");
  EXPECT_LT(hueDistance(image.at(onScreen(posed(rest, 0, {0.0f, 0.0f, -0.2f}))), kShirt), 0.35f)
      << "the body wears the object's material";
  EXPECT_LT(hueDistance(image.at(onScreen(posed(rest, 1, {0.7f, 0.0f, -0.12f}))), kAccent), 0.35f)
      << "the arm wears the rig's accent";
  // The slab's far end, where no part reaches, shows the background.
  EXPECT_LT(difference(image.at(onScreen({-1.8f, 0.0f, -0.1f})), cam->background), 0.2f);
}

TEST_F(FigureRender, PartsFollowThePlayersPose) {
  auto& player = figure->addComponent<engine::AnimationPlayer>(
      std::vector<engine::AnimationClip>{{"wave", 0.5f, false}});
  player.play("wave");
  player.setClipTime(0.5f);
  const auto& rig = *figure->getComponent<engine::Figure>()->rig;
  const engine::FigurePose pose = engine::poseFor(rig, player);
  const Image image = draw(world);
  image.saveIfAsked("figure_wave");
  const vec3 hand = posed(pose, 1, {0.75f, 0.0f, -0.12f});
  EXPECT_LT(hueDistance(image.at(onScreen(hand)), kAccent), 0.35f);
}

}  // namespace
