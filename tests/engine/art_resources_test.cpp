// Art as data: colours from 8-bit channels, texture pixels, mesh checks and normals, renderers'
// own material instances, and the screen effects profile.
#include <gtest/gtest.h>

#include "engine/colour.h"
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/screen_effects.h"
#include "engine/texture.h"
#include "engine/world.h"

using namespace engine;

namespace {

TEST(Colour, FromEightBitChannels) {
  // Each channel is divided by 255, so 255 gives exactly 1.0 and 243 about 0.953.
  Color c = Color::rgba8(243, 22, 22, 255);
  EXPECT_FLOAT_EQ(c.r, 243.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.g, 22.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_EQ(Color::rgba8(255, 255, 255, 255), Color::white());
  EXPECT_EQ(Color::rgba8(0, 0, 0, 0), Color::clear());
  // Black and white are both opaque here, so alpha stays 1 while the other channels meet halfway.
  EXPECT_EQ(lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST(TextureData, PixelsRoundTripAndOutsideReadsAsClear) {
  auto t = Texture::make("shirt", 4, 2, Color::rgba8(10, 20, 30, 40));
  // Four bytes a pixel, 32 in all for 4 by 2.
  EXPECT_EQ(t->pixels.size(), 4u * 2u * 4u);
  EXPECT_EQ(t->pixel(3, 1), Color::rgba8(10, 20, 30, 40));
  std::uint64_t before = t->revision;
  t->setPixel(1, 0, Color::rgba8(200, 100, 50, 255));
  // Only growth is promised, not by how much, so compare revisions rather than count writes with
  // them.
  EXPECT_GT(t->revision, before);
  EXPECT_EQ(t->pixel(1, 0), Color::rgba8(200, 100, 50, 255));
  EXPECT_EQ(t->pixel(0, 0), Color::rgba8(10, 20, 30, 40));  // neighbours untouched
  // Column 4 is one past the last. In a flat array it would be the first pixel of the next row,
  // which is not clear, so a missing range check would show here.
  EXPECT_EQ(t->pixel(4, 0), Color::clear());
  t->setPixel(-1, 0, Color::white());  // ignored
}

TEST(MeshData, ValidityAndSmoothNormals) {
  Mesh quad;
  quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  // For the first triangle, (1,0,1) × (1,0,0) gives (0,1,0), the upward normal expected below.
  // Swapping two indices would turn it downwards.
  quad.indices = {0, 2, 1, 0, 3, 2};  // counter-clockwise seen from above
  EXPECT_TRUE(quad.valid());
  quad.recalculateNormals();
  for (vec3 n : quad.normals) EXPECT_EQ(n, vec3(0, 1, 0));
  EXPECT_EQ(quad.triangleCount(), 2u);

  // Index 9 has no vertex among the four, and seven indices do not make whole triangles.
  Mesh bad = quad;
  bad.indices.push_back(9);
  EXPECT_FALSE(bad.valid());
  bad = quad;
  // No uvs at all is valid, as the quad showed, but one for four positions is not: when present
  // they must match the positions.
  bad.uvs = {{0, 0}};
  EXPECT_FALSE(bad.valid());
}

TEST(MeshRendererMaterial, OwnInstanceLeavesOtherRenderersAlone) {
  World world;
  auto shared = Material::make("dancer", ShaderKind::Lit);
  auto& a = world.createObject("a").addComponent<MeshRenderer>(nullptr, shared);
  auto& b = world.createObject("b").addComponent<MeshRenderer>(nullptr, shared);
  auto texture = Texture::make("red shirt", 2, 2, Color::rgba8(255, 0, 0));

  // The first call to material() gives this renderer its own copy, so the texture set here reaches
  // neither b nor the shared material.
  a.material().mainTexture = texture;
  EXPECT_EQ(a.material().mainTexture, texture);
  EXPECT_TRUE(a.ownsMaterial());
  EXPECT_EQ(b.sharedMaterial()->mainTexture, nullptr);
  EXPECT_EQ(shared->mainTexture, nullptr);
  EXPECT_EQ(&a.material(), &a.material());  // made once

  shared->color = Color::black();  // the shared one still reaches b only
  EXPECT_EQ(b.sharedMaterial()->color, Color::black());
  // The copy was taken while the shared colour was still white, and later changes to the shared
  // material do not follow it.
  EXPECT_EQ(a.material().color, Color::white());
}

TEST(ScreenEffects, GameCodeFetchesAndSetsTheChromaticAberration) {
  World world;
  auto& volume = world.createObject("Global Volume").addComponent<ScreenEffectsVolume>();
  EXPECT_EQ(volume.profile->tryGet<ChromaticAberration>(), nullptr);
  volume.profile->add<ChromaticAberration>();
  volume.profile->add<Bloom>().intensity = 2.0f;

  ChromaticAberration* chromatic = volume.profile->tryGet<ChromaticAberration>();
  ASSERT_NE(chromatic, nullptr);
  chromatic->intensity = 0.4f;
  // Adding a kind already present returns the existing effect with its settings, so the 0.4 set
  // above survives.
  EXPECT_EQ(&volume.profile->add<ChromaticAberration>(), chromatic);  // one of a kind
  EXPECT_FLOAT_EQ(volume.profile->tryGet<ChromaticAberration>()->intensity, 0.4f);
  EXPECT_EQ(volume.profile->tryGet<Vignette>(), nullptr);
}

}  // namespace

TEST(ArtResources, ATextureLeftToPaintPaintsOnceWhenItsPixelsAreFirstAsked) {
  // Built directly rather than through Texture::make, so pixels starts out empty and the painter
  // has something to fill.
  auto t = std::make_shared<engine::Texture>();
  t->width = 2;
  t->height = 1;
  int paintings = 0;
  // The painter sizes the pixels itself, 2 × 1 × 4 = 8 bytes, before it sets any. Its own setPixel
  // call must not start another painting, which the count at the end would reveal.
  t->painter = [&paintings](engine::Texture& self) {
    ++paintings;
    self.pixels.assign(8, 0);
    self.setPixel(1, 0, Color::rgba8(1, 2, 3, 4));
  };
  // Looking at the pixels member directly does not paint; the pixel() call on the next line does.
  EXPECT_TRUE(t->pixels.empty());
  EXPECT_EQ(t->pixel(1, 0), Color::rgba8(1, 2, 3, 4));
  EXPECT_EQ(t->pixel(0, 0), Color::clear());
  // paint() can be called through a pointer to const, and on a texture already painted it does
  // nothing more.
  std::shared_ptr<const engine::Texture> shared = t;
  shared->paint();
  EXPECT_EQ(paintings, 1);
}
