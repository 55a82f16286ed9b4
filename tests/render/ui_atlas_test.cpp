// The interface atlas's places: one per live texture, kept while it lives, dropped when it is
// freed, apart with their margins, none for textures that do not go in, and a fresh start after it
// fills up.
#include <gtest/gtest.h>

#include "render/ui_atlas.h"

namespace {

// Every call makes a separate texture under the same name, so the tests also show that places go
// by texture object and not by name.
std::shared_ptr<engine::Texture> texture(int w, int h) {
  return engine::Texture::make("t", w, h, engine::Color::white());
}

TEST(UiAtlas, ATextureKeepsItsPlaceWhileItLives) {
  render::UiAtlas atlas;
  atlas.beginFrame();
  auto a = texture(64, 32), b = texture(16, 16);
  const auto pa = atlas.place(a), pb = atlas.place(b);
  ASSERT_TRUE(pa && pb);
  // A place holds its corner in x and y and its size in z and w, as fractions of the full atlas
  // size, whatever height the atlas has at the moment.
  EXPECT_FLOAT_EQ(pa->z, 64.0f / render::UiAtlas::kSize);
  EXPECT_FLOAT_EQ(pa->w, 32.0f / render::UiAtlas::kSize);
  EXPECT_NE(*pa, *pb);
  a->setPixel(0, 0, engine::Color::black());
  atlas.beginFrame();
  EXPECT_EQ(atlas.place(a), pa) << "a change of pixels keeps the place";
  // This drops the test's only reference. The atlas must not keep the texture alive itself, or the
  // count after the next beginFrame would stay at 2.
  b.reset();
  atlas.beginFrame();
  EXPECT_EQ(atlas.placed(), 1u);
}

TEST(UiAtlas, GrowsUpwardsKeepingItsPlacesAndStartsSmallAgainOnRequest) {
  render::UiAtlas atlas;
  atlas.beginFrame();
  EXPECT_EQ(atlas.height(), render::UiAtlas::kFirstHeight);
  auto low = texture(200, 100);
  const auto lowPlace = atlas.place(low);
  ASSERT_TRUE(lowPlace);
  // Holding the textures keeps their places taken; if they were freed, the space could be given
  // back and the atlas would have no need to grow.
  std::vector<std::shared_ptr<engine::Texture>> kept;
  for (int i = 0; i < 12; ++i) {
    kept.push_back(texture(250, 250));
    ASSERT_TRUE(atlas.place(kept.back())) << "texture " << i << " fits as the atlas grows";
  }
  EXPECT_EQ(atlas.height(), render::UiAtlas::kSize);
  EXPECT_EQ(atlas.place(low), lowPlace) << "growing moves nothing already placed";
  // Since places are fractions of the full size, the y scale corrects them for the current height:
  // 1 when fully grown, and full size over first height when small, as checked at the end.
  EXPECT_FLOAT_EQ(atlas.uvScale().y, 1.0f);
  atlas.startOver();
  atlas.beginFrame();
  EXPECT_EQ(atlas.placed(), 0u);
  EXPECT_EQ(atlas.height(), render::UiAtlas::kFirstHeight);
  EXPECT_FLOAT_EQ(atlas.uvScale().y,
                  static_cast<float>(render::UiAtlas::kSize) / render::UiAtlas::kFirstHeight);
}

TEST(UiAtlas, TheRunsAndTheResultPanelsSpritesPackIntoHalfTheAtlas) {
  // The sizes the run scene shows, in the order it first shows them, up to its result panel.
  const std::pair<int, int> sizes[] = {
      {154, 16}, {96, 96},  {4, 4},    {240, 46},  {147, 9},   {80, 80},  {64, 64},  {128, 128},
      {4, 4},    {176, 16}, {225, 50}, {150, 150}, {90, 65},   {160, 45}, {100, 70}, {100, 70},
      {2, 64},   {64, 64},  {64, 64},  {128, 128}, {256, 256}, {96, 96},  {171, 10}, {150, 150}};
  render::UiAtlas atlas;
  atlas.beginFrame();
  std::vector<std::shared_ptr<engine::Texture>> kept;
  std::vector<engine::vec4> places;
  // Repeated sizes stand for different textures, so each entry needs room of its own.
  for (auto [w, h] : sizes) {
    kept.push_back(texture(w, h));
    const auto place = atlas.place(kept.back());
    ASSERT_TRUE(place) << w << "x" << h;
    places.push_back(*place);
  }
  EXPECT_LE(atlas.height(), render::UiAtlas::kSize / 2);
  // Each place with its margin of repeated edge pixels around it: no two meet, so that filtering
  // never reaches a neighbour.
  const float m = static_cast<float>(render::UiAtlas::kMargin) / render::UiAtlas::kSize;
  for (std::size_t a = 0; a < places.size(); ++a)
    for (std::size_t b = a + 1; b < places.size(); ++b) {
      const engine::vec4 p = places[a], q = places[b];
      // Two rectangles are apart if a gap separates them on at least one axis; touching edges
      // count as apart.
      const bool apart =
          p.x + p.z <= q.x || q.x + q.z <= p.x || p.y + p.w <= q.y || q.y + q.w <= p.y;
      EXPECT_TRUE(apart) << "places " << a << " and " << b << " overlap";
      // Both rectangles are grown by m, so the gap must be at least 2m. With m = 0.01, a place
      // ending at x = 0.10 needs its right-hand neighbour to start at 0.12 or later.
      const bool paddedApart = p.x + p.z + m <= q.x - m || q.x + q.z + m <= p.x - m ||
                               p.y + p.w + m <= q.y - m || q.y + q.w + m <= p.y - m;
      EXPECT_TRUE(paddedApart) << "places " << a << " and " << b << " overlap with their margins";
    }
}

TEST(UiAtlas, SomeTexturesDrawAlone) {
  render::UiAtlas atlas;
  atlas.beginFrame();
  // Being small in one direction does not help: a width of 512 is refused although the height is
  // only 8.
  EXPECT_FALSE(atlas.place(texture(512, 8)));
  auto pixelArt = texture(8, 8);
  pixelArt->filter = engine::TextureFilter::Nearest;
  EXPECT_FALSE(atlas.place(pixelArt));
  auto broken = texture(8, 8);
  // An 8 by 8 texture needs 64 pixels, so 10 contradict its stated size.
  broken->pixels.resize(10);
  EXPECT_FALSE(atlas.place(broken));
  EXPECT_FALSE(atlas.place(nullptr));
}

TEST(UiAtlas, AFullAtlasStartsOverAtTheNextFrame) {
  render::UiAtlas atlas;
  atlas.beginFrame();
  std::vector<std::shared_ptr<engine::Texture>> kept;
  bool refused = false;
  // The limit of 200 ends the loop even if the atlas never refuses. On refusal the last texture in
  // kept is the one without a place.
  for (int i = 0; i < 200 && !refused; ++i) {
    kept.push_back(texture(256, 256));
    refused = !atlas.place(kept.back());
  }
  ASSERT_TRUE(refused);
  EXPECT_FALSE(atlas.place(texture(4, 4))) << "no room for anything new this frame";
  EXPECT_TRUE(atlas.place(kept.front())) << "what has a place keeps it";
  atlas.beginFrame();
  // All the textures are still held by kept, so a count of 0 can come only from the atlas starting
  // over, not from textures being freed.
  EXPECT_EQ(atlas.placed(), 0u);
  EXPECT_TRUE(atlas.place(kept.back()));
}

}  // namespace
