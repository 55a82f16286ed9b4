// The 3D part of a frame, with small worlds: meshes lit where the camera puts them, what does not
// draw, blob shadows, glows, the backdrop as the sky, blending, particles, the colour-fringe
// pass, and frames that repeat exactly, also with programs loaded from the disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "art/art.h"
#include "engine/camera.h"
#include "engine/particle_effect.h"
#include "engine/renderer.h"
#include "engine/screen_effects.h"
#include "engine/world.h"
#include "gl_fixture.h"
#include "render/gpu_resources.h"
#include "render/program_cache.h"

namespace {

using engine::Color;
using engine::vec3;
using test_support::difference;
using test_support::Image;

const Color kSky = Color::rgba8(40, 60, 120);

// The plain mean of the three channels, from 0 to 1, for checks where the hue does not matter.
float brightness(const Image& image, engine::vec2 p) {
  const Color c = image.at(p);
  return (c.r + c.g + c.b) / 3.0f;
}

// Gives each test a new world with one camera, 8 units in front of the origin and 3 up, looking
// slightly down. Tests add objects near the origin, draw, and look up the pixels where the camera
// projects chosen world points.
class SceneRender : public test_support::RenderTest {
 protected:
  // GoogleTest calls only the most derived SetUp, so the base's has to be called from here.
  void SetUp() override {
    RenderTest::SetUp();
    // The world's screen takes the image's size, so that projected points are pixel positions in
    // the drawn image.
    world.screen() = {width_, height_};
    camera = &world.createObject("Main Camera");
    camera->setPosition({0.0f, 3.0f, -8.0f});
    camera->lookAt({0.0f, 0.5f, 0.0f});
    cam = &camera->addComponent<engine::Camera>();
    cam->background = kSky;
  }
  // The size is the full edge length about the centre: at height 0.5, a box of size 1 stands on
  // the ground and its front face is at z = -0.5.
  engine::SceneObject& box(vec3 at, Color colour, vec3 size = vec3(1.0f),
                           engine::ShaderKind shader = engine::ShaderKind::Lit) {
    engine::SceneObject& o = world.createObject("box");
    o.setPosition(at);
    o.addComponent<engine::MeshRenderer>(art::box(size), art::material("m", shader, colour));
    return o;
  }
  engine::SceneObject& floor(Color colour) {
    engine::SceneObject& o = world.createObject("floor");
    o.setPosition({0.0f, 0.0f, -10.0f});
    o.addComponent<engine::MeshRenderer>(art::ground(20.0f, 30.0f),
                                         art::material("floor", engine::ShaderKind::Lit, colour));
    return o;
  }
  // Drops the depth and keeps the pixel position. The point may still be hidden behind something
  // nearer, so tests pick points on faces the camera sees.
  engine::vec2 onScreen(vec3 p) const { return engine::vec2(cam->worldToScreenPoint(p)); }

  engine::World world;
  // Both point into the world above, and so are good only as long as it lives.
  engine::SceneObject* camera = nullptr;
  engine::Camera* cam = nullptr;
};

TEST_F(SceneRender, ALitBoxShowsWhereTheCameraProjectsItLitFromAbove) {
  box({0.0f, 0.5f, 0.0f}, Color::rgba8(230, 40, 40));
  const Image image = draw(world);
  image.saveIfAsked("lit_box");
  // One point on the face towards the camera and one on the top face, both the same material, so a
  // difference between them comes from the light.
  const Color front = image.at(onScreen({0.0f, 0.3f, -0.5f}));
  const Color top = image.at(onScreen({0.0f, 1.0f, 0.0f}));
  EXPECT_GT(front.r, front.g * 2.0f);
  EXPECT_GT(front.r, front.b * 1.5f);
  EXPECT_GT(top.r, front.r + 0.05f) << "the sun shines from above";
  EXPECT_LT(difference(image.at(5, height_ - 5), kSky), 0.25f) << "only sky far from the box";
}

// Each case hides a red box in one way and looks at the pixel where it would be. The sky's red is
// about 0.16 and the box's colour 0.9, so a limit of 0.3 tells them apart.
TEST_F(SceneRender, HiddenThingsDrawNothing) {
  struct Case {
    const char* what;
    std::function<void(engine::SceneObject&)> hide;
  };
  const Case cases[] = {
      {"an inactive object", [](engine::SceneObject& o) { o.setActive(false); }},
      {"an inactive parent",
       [](engine::SceneObject& o) {
         engine::SceneObject& parent = o.world().createObject("parent");
         o.setParent(&parent);
         parent.setActive(false);
       }},
      {"an invisible renderer",
       [](engine::SceneObject& o) { o.getComponent<engine::MeshRenderer>()->visible = false; }},
      {"a disabled renderer",
       [](engine::SceneObject& o) { o.getComponent<engine::MeshRenderer>()->setEnabled(false); }},
      {"behind the camera",
       [](engine::SceneObject& o) {
         o.setPosition({0.0f, 3.0f, -12.0f});
       }},
  };
  for (const Case& c : cases) {
    engine::SceneObject& o = box({0.0f, 0.5f, 0.0f}, Color::rgba8(230, 40, 40));
    // Each case hides a new box, so one way of hiding cannot cover for another that fails.
    c.hide(o);
    const Image image = draw(world);
    EXPECT_LT(image.at(onScreen({0.0f, 0.5f, 0.0f})).r, 0.3f) << c.what;
    world.destroy(o);
    world.step(1.0 / 60);
  }
}

TEST_F(SceneRender, ABlobShadowDarkensTheGroundUnderAFloatingBox) {
  floor(Color::rgba8(200, 200, 200));
  box({0.0f, 1.2f, 0.0f}, Color::rgba8(40, 200, 40), vec3(0.6f));
  const Image image = draw(world);
  image.saveIfAsked("shadow");
  // The box's underside is at 0.9, while the line from the camera to this point passes the box's
  // front at a height of about 0.11, so the pixel shows ground and not box.
  const Color under = image.at(onScreen({0.0f, 0.0f, 0.0f}));
  const Color aside = image.at(onScreen({2.5f, 0.0f, 0.0f}));
  EXPECT_LT(under.r, aside.r - 0.08f);
}

TEST_F(SceneRender, AnEmissiveItemGlowsAroundItself) {
  engine::SceneObject& item = box({0.0f, 0.5f, 0.0f}, Color::rgba8(255, 210, 60), vec3(0.4f));
  // The box reaches only 0.2 from its centre, so this point is 0.25 outside its surface: light
  // gained here is the glow, not the item itself.
  const vec3 beside{0.45f, 0.5f, 0.0f};
  const float dark = brightness(draw(world), onScreen(beside));
  // Changes the material in place between two draws, so emission is the one difference between the
  // images.
  item.getComponent<engine::MeshRenderer>()->material().emission = Color::rgba8(255, 180, 40);
  const Image lit = draw(world);
  lit.saveIfAsked("glow");
  EXPECT_GT(brightness(lit, onScreen(beside)), dark + 0.1f);
}

// Two sprites hang from the camera, the day layer one unit nearer than the night. Both must fill
// the sky at the top of the image, yet stay behind the box, which is far nearer.
TEST_F(SceneRender, TheBackdropIsTheSkyAndItsDayLayerFadesOverTheNight) {
  auto layer = [&](const char* name, float distance, Color colour) -> engine::SpriteRenderer& {
    engine::SceneObject& o = world.createObject(name, camera);
    o.setLocalPosition({0.0f, 0.0f, distance});
    return o.addComponent<engine::SpriteRenderer>(art::sprite(name, colour));
  };
  layer("night", 300.0f, Color::rgba8(20, 24, 70));
  engine::SpriteRenderer& day = layer("day", 299.0f, Color::rgba8(250, 160, 60));
  box({0.0f, 0.5f, 0.0f}, Color::rgba8(40, 200, 40));
  const engine::vec2 skyPoint{static_cast<float>(width_) * 0.5f, static_cast<float>(height_) - 4};
  const Image byDay = draw(world);
  byDay.saveIfAsked("backdrop_day");
  // The orange is in the sprite's own image and this colour only tints it: white with alpha 0
  // fades the whole layer out without changing its picture.
  day.setColor(Color::white().withAlpha(0.0f));
  const Image byNight = draw(world);
  EXPECT_GT(byDay.at(skyPoint).r, 0.6f);
  EXPECT_GT(byDay.at(skyPoint).r, byDay.at(skyPoint).b);
  EXPECT_LT(byNight.at(skyPoint).r, 0.25f);
  EXPECT_GT(byNight.at(skyPoint).b, byNight.at(skyPoint).r);
  // The box still shows in front of the sky, which went on last.
  EXPECT_GT(byDay.at(onScreen({0.0f, 0.5f, -0.5f})).g, 0.3f);
}

TEST_F(SceneRender, AWorldSpriteStandsInItsObjectsPlane) {
  engine::SceneObject& o = world.createObject("marker");
  o.setPosition({1.0f, 1.0f, 0.0f});
  auto& sprite =
      o.addComponent<engine::SpriteRenderer>(art::sprite("marker", Color::white(), 64, 64));
  sprite.setColor(Color::rgba8(240, 200, 30));
  const Image image = draw(world);
  // 64 pixels at 100 a unit: 0.64 units wide, centred on the object.
  EXPECT_LT(difference(image.at(onScreen({1.25f, 1.0f, 0.0f})), sprite.color()), 0.05f);
  // The sprite is centred at x = 1 and reaches 0.32 to each side, so its edge is at 1.32: 1.25
  // lies inside and 1.45 outside.
  EXPECT_GT(difference(image.at(onScreen({1.45f, 1.0f, 0.0f})), sprite.color()), 0.3f);
}

TEST_F(SceneRender, ASkyboxMeshIsTheSkyBehindEverything) {
  box({0.0f, 0.5f, 0.0f}, Color::rgba8(40, 200, 40));
  // This cube is only 4 units wide and the camera stands outside it, yet it must fill the image's
  // corner. Drawn as an ordinary box, its near face at z = -2 would cover the green box inside it.
  box({0.0f, 0.0f, 0.0f}, Color::rgba8(200, 30, 200), vec3(4.0f), engine::ShaderKind::Skybox);
  const Image image = draw(world);
  EXPECT_LT(difference(image.at(5, height_ - 5), Color::rgba8(200, 30, 200)), 0.05f);
  EXPECT_GT(image.at(onScreen({0.0f, 0.5f, -0.5f})).g, 0.3f) << "in front of the skybox";
}

TEST_F(SceneRender, ATransparentThingBlendsWithWhatIsBehindIt) {
  floor(Color::rgba8(90, 80, 140));
  const engine::vec2 p = onScreen({0.0f, 0.5f, -0.5f});
  // Taken before the glass exists, at the very pixel its front face will cover.
  const Color behind = draw(world).at(p);
  engine::SceneObject& glass =
      box({0.0f, 0.5f, 0.0f}, Color{1.0f, 1.0f, 1.0f, 0.5f}, vec3(1.0f), engine::ShaderKind::Unlit);
  glass.getComponent<engine::MeshRenderer>()->material().blend = engine::BlendMode::Transparent;
  const Color c = draw(world).at(p);
  // White at half alpha gives the mean of white and what is behind: 0.3 becomes 0.65. A second
  // layer of the same box would make it 0.825, so just one face may blend here.
  EXPECT_NEAR(c.r, (behind.r + 1.0f) * 0.5f, 0.03f);
  EXPECT_NEAR(c.b, (behind.b + 1.0f) * 0.5f, 0.03f);
}

TEST_F(SceneRender, ParticlesShineWhereTheyAre) {
  engine::SceneObject& o = world.createObject("sparks");
  o.setPosition({0.0f, 1.0f, 0.0f});
  auto& fx = o.addComponent<engine::ParticleEffect>();
  // With no speed and no steady emission, the burst's five particles stay at the object, where the
  // pixel is read.
  fx.startSpeed = 0.0f;
  fx.startSize = 1.0f;
  fx.burstCount = 5;
  fx.emissionRate = 0.0f;
  fx.startColor = Color::rgba8(255, 230, 120);
  fx.play();
  // Playing alone is not enough for the test: a short step of time lets the burst out, and the
  // check below makes sure that there is something to draw.
  fx.simulate(0.01f);
  ASSERT_GT(fx.particleCount(), 0u);
  const Image image = draw(world);
  EXPECT_GT(image.at(onScreen({0.0f, 1.0f, 0.0f})).r, kSky.r + 0.3f);
}

TEST_F(SceneRender, TheColourFringePassRunsOnlyWhileItShows) {
  // White boxes against a dark sky give strong edges in the middle and towards both sides, where
  // shifted colours can be seen.
  for (float x : {-3.0f, 0.0f, 3.0f}) box({x, 0.5f, 0.0f}, Color::rgba8(250, 250, 250), vec3(0.8f));
  auto& volume = world.createObject("Volume").addComponent<engine::ScreenEffectsVolume>();
  auto& fringe = volume.profile->add<engine::ChromaticAberration>();
  const Image plain = draw(world);
  // The effect is already in the profile but not turned up, so this count is that of a frame
  // without the pass.
  const int calls = renderer_.lastFrame().drawCalls;
  fringe.intensity = 1.0f;
  const Image fringed = draw(world);
  fringed.saveIfAsked("fringe");
  // One draw for each band along the edges where it shows.
  EXPECT_GE(renderer_.lastFrame().drawCalls, calls + 1);
  EXPECT_LE(renderer_.lastFrame().drawCalls, calls + 4);
  // These count channel bytes, not pixels: with four bytes to a pixel, an index that leaves 1
  // after division by 4 is a green one.
  int changed = 0, greenChanged = 0;
  for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
    changed += plain.pixels[i] != fringed.pixels[i];
    greenChanged += i % 4 == 1 && plain.pixels[i] != fringed.pixels[i];
  }
  EXPECT_GT(changed, 100);
  EXPECT_EQ(greenChanged, 0) << "only red and blue move apart";
  // The centre does not move.
  const engine::vec2 centre{static_cast<float>(width_) / 2, static_cast<float>(height_) / 2};
  EXPECT_LT(difference(plain.at(centre), fringed.at(centre)), 0.02f);
}

TEST_F(SceneRender, AVignetteDarkensTheCornersOnly) {
  // The light floor gives the corner something to lose: the sky's red is only about 0.16 and could
  // not fall by the 0.2 asked for below.
  floor(Color::rgba8(200, 200, 200));
  auto& volume = world.createObject("Volume").addComponent<engine::ScreenEffectsVolume>();
  auto& vignette = volume.profile->add<engine::Vignette>();
  const Image plain = draw(world);
  vignette.intensity = 1.0f;
  const Image dark = draw(world);
  const engine::vec2 corner{2.0f, 2.0f};
  const engine::vec2 centre{static_cast<float>(width_) / 2, static_cast<float>(height_) / 2};
  EXPECT_LT(dark.at(corner).r, plain.at(corner).r - 0.2f);
  EXPECT_LT(difference(dark.at(centre), plain.at(centre)), 0.02f);
}

// Compares every byte with no tolerance, so anything in a frame that depends on time, chance or
// leftovers of the last frame would show.
TEST_F(SceneRender, TheSameWorldDrawsTheSamePixels) {
  floor(Color::rgba8(90, 80, 140));
  box({0.0f, 0.5f, 0.0f}, Color::rgba8(230, 40, 40));
  box({1.5f, 0.5f, 3.0f}, Color::rgba8(40, 40, 230));
  const Image first = draw(world);
  const Image second = draw(world);
  EXPECT_EQ(first.pixels, second.pixels);
  // And after starting the renderer over, uploading everything again.
  std::string error;
  ASSERT_TRUE(renderer_.init(error)) << error;
  EXPECT_EQ(draw(world).pixels, first.pixels);
}

// Forty boxes with one mesh and one material must cost as many draw calls as a single box. The box
// helper would not do here, since it makes a new mesh and material at each call.
TEST_F(SceneRender, RepeatedMeshesShareADrawCall) {
  auto mesh = art::box(vec3(0.3f));
  auto material = art::material("m", engine::ShaderKind::Lit, Color::rgba8(200, 100, 50));
  auto add = [&](int i) {
    engine::SceneObject& o = world.createObject("b");
    // Eight to a row, 0.6 apart, the rows one unit behind each other: box 10 goes to x = -0.9, z =
    // 1.
    o.setPosition({static_cast<float>(i % 8) * 0.6f - 2.1f, 0.5f, static_cast<float>(i / 8)});
    // Without blob shadows, the counts compare only the boxes' own draws.
    o.addComponent<engine::MeshRenderer>(mesh, material).castShadows = false;
  };
  add(0);
  draw(world);
  const int one = renderer_.lastFrame().drawCalls;
  for (int i = 1; i < 40; ++i) add(i);
  draw(world);
  EXPECT_EQ(renderer_.lastFrame().drawCalls, one);
  // A box has 12 triangles, so 480 at least shows that the equal call count does not come from
  // leaving boxes out.
  EXPECT_GE(renderer_.lastFrame().triangles, 40 * 12);
}

// Starts the renderer three times on one folder: empty, then filled, then damaged. The picture
// must stay the same throughout, while the counts and the files show whether programs were built
// or loaded.
TEST_F(SceneRender, ProgramsKeptOnDiskDrawTheSameAndADamagedOneIsBuiltAgain) {
  if (!render::ProgramCache::supported())
    GTEST_SKIP() << "the driver hands out no program binaries";
  namespace fs = std::filesystem;
  // The process number keeps test programs that run at the same time out of each other's folders.
  const fs::path folder =
      fs::temp_directory_path() / ("pulserun-programs-" + std::to_string(getpid()));
  fs::remove_all(folder);
  floor(Color::rgba8(90, 80, 140));
  box({0.0f, 0.5f, 0.0f}, Color::rgba8(230, 40, 40));
  // The picture to match, drawn before the renderer is given a folder.
  const Image compiled = draw(world);
  auto files = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
    return found;
  };
  std::string error;
  renderer_.keepProgramsIn(folder);
  // The folder is still empty, so this start has to build the programs and store them.
  ASSERT_TRUE(renderer_.init(error)) << error;
  ASSERT_FALSE(files().empty());
  std::vector<fs::file_time_type> stored;
  // A file written again would get a later time, so equal times show that the second start left
  // the files alone.
  for (const fs::path& f : files()) stored.push_back(fs::last_write_time(f));

  ASSERT_TRUE(renderer_.init(error)) << error;
  const int programs = renderer_.programStats().programs;
  EXPECT_EQ(renderer_.programStats().loaded, programs);
  EXPECT_EQ(draw(world).pixels, compiled.pixels) << "drawn with the programs loaded";
  std::vector<fs::file_time_type> after;
  for (const fs::path& f : files()) after.push_back(fs::last_write_time(f));
  EXPECT_EQ(after, stored) << "loaded, not built and stored again";

  // Damaged two ways: a header of no known format, and a known format with its body changed.
  bool flip = false;
  // The flag turns over at each file, so the first is damaged in its bytes, the second replaced,
  // and so on in turn.
  for (const fs::path& f : files()) {
    if ((flip = !flip)) {
      // Opening for reading as well as writing keeps the old content: only bytes 16 to 47 are
      // overwritten, and the start of the file stays valid.
      std::fstream bytes(f, std::ios::binary | std::ios::in | std::ios::out);
      for (std::streamoff at = 16; at < 48; ++at) bytes.seekp(at).put('\x5a');
    } else {
      // Keeps the four letters that a stored file begins with, but nothing usable after them.
      std::ofstream(f, std::ios::trunc) << "PRPB garbage";
    }
  }
  auto contents = [&] {
    std::vector<std::string> all;
    for (const fs::path& f : files()) {
      std::ifstream in(f, std::ios::binary);
      all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
  };
  // Has to be read before the next start, which writes over the damaged files.
  const std::vector<std::string> damaged = contents();
  ASSERT_TRUE(renderer_.init(error)) << error;
  // Both kinds of damage must be noticed: every program is refused once, built, and stored again.
  EXPECT_EQ(renderer_.programStats().refused, programs);
  EXPECT_EQ(renderer_.programStats().stored, programs);
  EXPECT_EQ(draw(world).pixels, compiled.pixels);
  const std::vector<std::string> rebuilt = contents();
  // The rebuilt programs replace the damaged files and leave no extra ones beside them.
  ASSERT_EQ(rebuilt.size(), damaged.size());
  for (std::size_t i = 0; i < rebuilt.size(); ++i) {
    EXPECT_NE(rebuilt[i], damaged[i]) << "file " << i << " is built and written again";
    EXPECT_EQ(rebuilt[i].substr(0, 4), "PRPB");
  }
  fs::remove_all(folder);
}

}  // namespace
