// The head-up display's score and star meter: each star fills the meter a step; the star that
// fills it starts fever once, turns it red and drains it over the fever's six gaps (fewer near the
// song's end), waking the meter's own animation for the last third.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/colour.h"
#include "engine/ui_animator.h"
#include "run/controller/control_main.h"
#include "run/held_run_fixture.h"

namespace {

const auto caseName = [](const auto& info) { return std::string(info.param.name); };

const engine::Color kRed = engine::Color::rgba8(243, 22, 22, 255);

class HudMeterTest : public run_test::HeldRunTest {
 protected:
  engine::Image& meter() const { return *hud().meterFill; }
  engine::UiAnimator& meterAnimation() const {
    return *meter().object().getComponent<engine::UiAnimator>();
  }
};

TEST_F(HudMeterTest, StarsFillTheMeterAndTheLastOneStartsFeverOnce) {
  hud().setFeverThreshold(10);
  auto& pulse = *meter().object().parent()->getComponent<engine::UiAnimator>();
  for (int i = 1; i <= 9; ++i) {
    hud().EatStar(1);
    EXPECT_EQ(pulse.currentState(), "feverFollowBeat");
    EXPECT_EQ(pulse.stateTime(), 0.0f);  // restarted with every star
    seconds(0.25);
    EXPECT_NEAR(meter().fillAmount(), i / 10.0f, 1e-4);
  }
  EXPECT_FALSE(main().state().feverOn);
  EXPECT_EQ(meter().color(), engine::Color::white());
  EXPECT_FALSE(hud().feverGlow->activeSelf());

  hud().EatStar(1);
  EXPECT_TRUE(main().state().feverOn);
  EXPECT_EQ(count("fever_start"), 1u);
  EXPECT_EQ(meter().color(), kRed);
  EXPECT_TRUE(hud().feverGlow->activeSelf());
  EXPECT_EQ(hud().meterStars(), 10);  // counted until the drain ends
}

struct DrainCase {
  const char* name;
  int idbit;      // the beat cursor when the meter fills
  float timeGod;  // the gaps that remain of beat idbit to idbit + 5: 0.6 s each
  friend std::ostream& operator<<(std::ostream& os, const DrainCase& c) { return os << c.name; }
};

const DrainCase kDrainCases[] = {
    {"SixGapsMidSong", 0, 3.6f},
    {"ThreeGapsLeftNearTheEnd", 57, 1.8f},
    {"NoGapLeftAfterTheLastBeat", 60, 0.0f},
};

class HudDrainTest : public HudMeterTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(HudDrainTest, TheMeterDrainsOverTheFeversGaps) {
  const DrainCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(arriveUntil(c.idbit));
  hud().setMeterStars(hud().feverThreshold() - 1);
  meter().setFillAmount(0.95f);
  hud().EatStar(1);
  EXPECT_NEAR(hud().drainSeconds(), c.timeGod, 1e-4);

  // The meter's own animation wakes two thirds into the drain (at once when there is no gap).
  const double wake = c.timeGod * 2.0 / 3.0, drain = c.timeGod + 0.1;
  double elapsed = 0.0;
  auto wait = [&](double s) {
    seconds(s);
    elapsed += s;
  };
  if (wake > 0.05) {
    wait(wake - 0.05);
    EXPECT_FALSE(meterAnimation().enabled());
  }
  wait(wake > 0.05 ? 0.1 : 1.0 / 60);
  EXPECT_TRUE(meterAnimation().enabled());

  wait(drain - elapsed - 0.04);
  EXPECT_GT(meter().fillAmount(), 0.0f);
  EXPECT_EQ(meter().color(), kRed);
  seconds(0.1);
  EXPECT_EQ(meter().fillAmount(), 0.0f);
  EXPECT_EQ(meter().color(), engine::Color::white());
  EXPECT_FALSE(hud().feverGlow->activeSelf());
  EXPECT_FALSE(meterAnimation().enabled());
  EXPECT_EQ(hud().meterStars(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fevers, HudDrainTest, ::testing::ValuesIn(kDrainCases), caseName);

TEST_F(HudMeterTest, ScoringShowsTheNewScoreAndRestartsItsAnimation) {
  auto& text = *hud().scoreText;
  auto& bounce = *text.object().getComponent<engine::UiAnimator>();
  hud().ScorePlus(7);
  bounce.play("score_anim");
  seconds(0.1);
  ASSERT_GT(bounce.stateTime(), 0.0f);
  hud().ScorePlus(2);
  EXPECT_EQ(hud().score(), 9);
  EXPECT_EQ(text.text, "9");
  EXPECT_EQ(bounce.currentState(), "score_anim");
  EXPECT_EQ(bounce.stateTime(), 0.0f);
}

}  // namespace
