// The frame-rate overlay: it counts from its own start, shows frames drawn per real second (not
// world steps) once a count spans half a second, never turns a moment of almost no length into a
// huge rate, holds its text while the time scale is 0, and keeps its figure to what the plate
// holds.
#include <string>
#include <utility>

#include "menu_fixture.h"
#include "widgets/fps_show.h"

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

TEST_F(FPSShowTest, CountsFromItsOwnStartAndShowsTheFramesOfEachRealSecond) {
  frames(79800);  // a long time on other screens first
  FPSShow& fps = overlay();
  frames(1);  // the overlay starts
  ASSERT_NE(fps.label(), nullptr);
  EXPECT_EQ(fps.label()->text, label(""));
  EXPECT_EQ(fps.label()->fontSize, 19);
  EXPECT_TRUE(fps.label()->bold);

  // The count just after the start spans one frame: it waits for a longer one instead of
  // reading the frames since the application started, or one frame's rate.
  for (int i = 0; i < 61; ++i) {
    frames(1);
    EXPECT_TRUE(fps.shownFigure().empty() || fps.shownFigure() == "60.00")
        << "frame " << i << ": " << fps.shownFigure();
  }
  EXPECT_EQ(fps.shownFigure(), "60.00");
  EXPECT_EQ(fps.label()->text, label("60.00"));

  for (int i = 0; i < 7; ++i) world.step(1.0 / 7.0);  // a slow second
  EXPECT_EQ(fps.shownFigure(), "07.00");
}

TEST_F(FPSShowTest, FramesOfAlmostNoLengthAfterASceneLoadReadAsNoHugeRate) {
  FPSShow& fps = overlay();
  frames(1);
  for (int i = 0; i < 5; ++i) world.step(1e-6);  // the first frames after the load
  for (int i = 0; i < 130; ++i) {
    frames(1);
    ASSERT_TRUE(fps.shownFigure().empty() || std::stod(fps.shownFigure()) < 70.0)
        << fps.shownFigure();
  }
  EXPECT_FALSE(fps.shownFigure().empty());
}

TEST_F(FPSShowTest, AFrozenTimeScaleHoldsTheTextAndTheNextCountIsTheRateOverTheFreeze) {
  FPSShow& fps = overlay();
  frames(1);
  while (fps.shownFigure().empty()) frames(1);  // the count has just been taken
  ASSERT_EQ(fps.shownFigure(), "60.00");
  world.time().setTimeScale(0.0f);
  for (int i = 0; i < 150; ++i) world.step(1.0 / 30);  // five seconds at 30 frames a second
  EXPECT_EQ(fps.shownFigure(), "60.00");
  world.time().setTimeScale(1.0f);
  frames(60);
  EXPECT_EQ(fps.shownFigure(), "35.00") << "210 frames in 6 real seconds";
}

// A window that draws 20 frames a second still steps the game 60 times a second; the overlay shows
// the 20.
TEST_F(FPSShowTest, ShowsTheFramesAWindowDrewNotTheStepsEachTook) {
  FPSShow& fps = overlay();
  frames(1);
  const engine::StepPlan windowFrame = engine::planSteps(1.0 / 20.0);
  ASSERT_EQ(windowFrame.steps, 3);
  for (int i = 0; i < 60; ++i) world.advance(windowFrame);  // three seconds
  EXPECT_EQ(fps.shownFigure(), "20.00");
}

TEST(FPSShowFigure, ReadsAsTheRateWithTwoDecimalsUpToWhatThePlateHolds) {
  const std::pair<double, const char*> cases[] = {
      {7.0, "07.00"},      {60.0, "60.00"},      {59.874, "59.87"},
      {1234.5, "1234.50"}, {79803.0, "9999.99"}, {0.0, "00.00"},
  };
  for (const auto& [rate, shown] : cases) EXPECT_EQ(FPSShow::figure(rate), shown) << rate;
}

}  // namespace
