// The countdown ring: which segment lights when, what enabling resets, and that hiding the ring
// stops the count.
#include <memory>
#include <vector>

#include "engine/ui_image.h"
#include "run/flow/anim_count.h"
#include "support/widget_fixture.h"

namespace {

class AnimCountTest : public WidgetTest {
 protected:
  // A ring of `segments` children, each with an image on its first child showing `authored`.
  AnimCount& ring(int segments) {
    ringObject.setActive(false);
    for (int i = 0; i < segments; ++i) {
      engine::SceneObject& segment = world.createObject("segment", &ringObject);
      images.push_back(&world.createObject("face", &segment).addComponent<engine::Image>(authored));
    }
    AnimCount& count = ringObject.addComponent<AnimCount>();
    count.segments = images;
    count.litSprite = lit;
    count.unlitSprite = unlit;
    return count;
  }
  std::vector<int> litSegments() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < images.size(); ++i)
      if (images[i]->sprite == lit) out.push_back(static_cast<int>(i));
    return out;
  }

  std::shared_ptr<engine::Sprite> authored = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> lit = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> unlit = std::make_shared<engine::Sprite>();
  engine::SceneObject& ringObject = world.createObject("ring");
  std::vector<engine::Image*> images;
};

TEST_F(AnimCountTest, LightsOneSegmentEveryStepFromTheThirdToTheLast) {
  ring(10);
  ringObject.setActive(true);

  // Enabling leaves the first two as drawn and unlights the rest.
  EXPECT_EQ(images[0]->sprite, authored);
  EXPECT_EQ(images[1]->sprite, authored);
  for (int i = 2; i < 10; ++i) EXPECT_EQ(images[static_cast<std::size_t>(i)]->sprite, unlit);

  // Segment k lights (k - 1) x 0.35 s (21 frames) after the ring is enabled: the last at 2.8 s.
  std::vector<int> litAtFrame(10, -1);
  for (int frame = 1; frame <= 8 * 21 + 60; ++frame) {
    world.step(kFrame);
    for (int k : litSegments())
      if (litAtFrame[static_cast<std::size_t>(k)] < 0)
        litAtFrame[static_cast<std::size_t>(k)] = frame;
  }
  for (int k = 2; k < 10; ++k)
    EXPECT_EQ(litAtFrame[static_cast<std::size_t>(k)], (k - 1) * 21) << k;
  EXPECT_EQ(images[0]->sprite, authored);
  EXPECT_EQ(images[1]->sprite, authored);
  EXPECT_EQ(world.routines().count(), 0u);  // the count has ended
}

TEST_F(AnimCountTest, HidingStopsTheCountAndShowingStartsItOver) {
  AnimCount& count = ring(6);
  ringObject.setActive(true);
  frames(2 * 21);
  EXPECT_EQ(litSegments(), (std::vector<int>{2, 3}));

  ringObject.setActive(false);
  frames(5 * 21);
  EXPECT_EQ(litSegments(), (std::vector<int>{2, 3}));  // held while hidden

  ringObject.setActive(true);
  EXPECT_EQ(count.nextToLight(), 2);  // reset to 1, then the first step counted on
  EXPECT_TRUE(litSegments().empty());
  frames(21);
  EXPECT_EQ(litSegments(), (std::vector<int>{2}));
}

TEST_F(AnimCountTest, ARingWithoutImagesOrWithTooFewSegmentsCountsOnQuietly) {
  AnimCount& count = ring(2);
  world.createObject("bare", &ringObject);  // a segment without a face
  count.segments.push_back(nullptr);
  ringObject.setActive(true);
  frames(3 * 21);
  EXPECT_TRUE(litSegments().empty());
  EXPECT_EQ(world.routines().count(), 0u);
}

}  // namespace
