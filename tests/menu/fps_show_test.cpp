// The frame-rate overlay: the first count takes every frame since the start, later counts the
// frames of each second of scaled time, the label's text, and a frozen time scale.
#include <string>

#include "menu/fps_show.h"
#include "menu_fixture.h"

namespace {

class FPSShowTest : public MenuTest {
 protected:
  FPSShow& overlay() {
    FPSShow& f = world.createObject("FPSShow").addComponent<FPSShow>();
    return f;
  }
  static std::string label(const std::string& value) {
    return "<color=black><size=19><b>FPS: " + value + "</b></size></color>";
  }
};

TEST_F(FPSShowTest, CountsEveryFrameSinceTheStartFirstThenTheFramesOfEachSecond) {
  frames(1232);
  FPSShow& fps = overlay();
  frames(1);  // frame 1233: the overlay starts
  ASSERT_NE(fps.label(), nullptr);
  EXPECT_EQ(fps.label()->text, label(""));
  EXPECT_EQ(fps.label()->fontSize, 19);
  EXPECT_TRUE(fps.label()->bold);

  frames(1);  // 0.0001 s later, at frame 1234
  EXPECT_EQ(fps.fps, "1234.00");
  EXPECT_EQ(fps.label()->text, label("1234.00"));
  EXPECT_EQ(fps.previousFrame, 1234);

  frames(60);
  EXPECT_EQ(fps.fps, "60.00");
  for (int i = 0; i < 7; ++i) world.step(1.0 / 7.0);  // a slow second
  EXPECT_EQ(fps.fps, "07.00");
  EXPECT_EQ(fps.label()->text, label("07.00"));
}

TEST_F(FPSShowTest, AFrozenTimeScaleHoldsTheCountAndTheNextCountTakesEveryFrameSince) {
  FPSShow& fps = overlay();
  frames(2 + 60);
  ASSERT_EQ(fps.fps, "60.00");
  world.time().setTimeScale(0.0f);
  frames(300);
  EXPECT_EQ(fps.fps, "60.00");
  world.time().setTimeScale(1.0f);
  frames(60);
  EXPECT_EQ(fps.fps, "360.00");
}

}  // namespace
