// The result panel's completion bar and star reveal: the bar fills to the run's completion at
// 1.0 a second, awards one to three stars and stores that rank; the stars show one by one.
#include <gtest/gtest.h>

#include "catalogue/player_prefs_controller.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "run/base/run_state.h"
#include "run/flow/load_persent.h"
#include "run/flow/star_fx_controller.h"
#include "support/widget_fixture.h"

namespace {

// Both the panel and the star object start inactive, so a test sets its inputs first and
// activation then sets the fill or the reveal going.
class CompletionTest : public WidgetTest {
 protected:
  void SetUp() override {
    // Ranks are stored per song; song 4 is the one whose rank the tests read back, under the key
    // "rank4".
    PlayerPrefsController::setMusicPlay(4);
    engine::SceneObject& starsObject = world.createObject("starEff");
    stars = &starsObject.addComponent<starFxController>();
    stars->delay = 0.5f;
    for (int i = 0; i < 3; ++i)
      stars->stars[static_cast<std::size_t>(i)] =
          &world.createObject("star" + std::to_string(i), &starsObject);
    starsObject.setActive(false);
    panel = &world.createObject("panel");
    // Hidden before the widget is added, so that the widget cannot start on fields that are not
    // wired yet.
    panel->setActive(false);
    bar = &world.createObject("bar", panel).addComponent<engine::Image>(nullptr);
    bar->setFillAmount(0.0f);
    text = &world.createObject("text", panel).addComponent<engine::Text>("", 40);
    widget = &panel->addComponent<LoadPersent>();
    widget->run = &run;
    widget->bar = bar;
    widget->label = text;
    widget->awardsStars = true;
    widget->starReveal = stars;
  }
  // The completion has to be in place before the panel is activated, since activation starts the
  // fill towards it.
  void showResult(float completion) {
    run.completion = completion;
    panel->setActive(true);
  }
  int starsShown() const {
    int n = 0;
    for (auto* s : stars->stars) n += s->activeSelf();
    return n;
  }

  RunState run;  // the run the bar shows the completion of
  starFxController* stars = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::Image* bar = nullptr;
  engine::Text* text = nullptr;
  LoadPersent* widget = nullptr;
};

TEST_F(CompletionTest, AWonSongFillsToOneHundredInASecondAndAwardsThreeStars) {
  showResult(1.0f);
  seconds(0.5);
  EXPECT_EQ(text->text, "50% COMPLETED");
  seconds(0.6);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_EQ(text->text, "100% COMPLETED");
  EXPECT_EQ(PlayerPrefsController::getRankMusic(4), 3);
  EXPECT_TRUE(stars->object().activeSelf());
  EXPECT_EQ(stars->starsToShow(), 3);
  seconds(1.0);
  EXPECT_EQ(starsShown(), 3);
}

// Half is inside the two-star range and 0.99 still falls short of three stars. Each case plays a
// song of its own (11, 12, 13), so no rank stored by an earlier case can hide a wrong one.
TEST_F(CompletionTest, StarsFollowTheCompletionAndAStoredRankNeverFalls) {
  struct Case {
    float completion;
    int stars;
  } cases[] = {{0.49f, 1}, {0.5f, 2}, {0.99f, 2}};
  int song = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completion);
    PlayerPrefsController::setMusicPlay(++song);
    panel->setActive(false);
    bar->setFillAmount(0.0f);
    showResult(c.completion);
    seconds(1.1);
    EXPECT_EQ(stars->starsToShow(), c.stars);
    EXPECT_EQ(PlayerPrefsController::getRankMusic(song), c.stars);
  }
  PlayerPrefsController::setMusicPlay(4);
  PlayerPrefsController::setRankMusic(4, 3);
  panel->setActive(false);
  // The bar still stands at 0.99 from the last case. Without this reset the target 0.2 would lie
  // below it, nothing would be awarded, and the rank check would pass without testing anything.
  bar->setFillAmount(0.0f);
  showResult(0.2f);
  seconds(0.5);
  EXPECT_EQ(PlayerPrefsController::getRankMusic(4), 3);
}

// The target 0.0 equals the bar's fill, so equality counts as nothing to do: no label, no reveal,
// no stored rank.
TEST_F(CompletionTest, ATargetNotAboveTheBarChangesNothing) {
  text->text = "before";
  showResult(0.0f);
  seconds(1.0);
  EXPECT_EQ(text->text, "before");
  EXPECT_FALSE(stars->object().activeSelf());
  EXPECT_FALSE(world.settings().hasKey("rank4"));
}

// Drives the reveal without the bar. With a delay of 0.5 s the stars are due at 0.5 and 1.0 s and
// the end at 1.5 s; the checks at 0.45, 0.55, 1.05 and 1.55 s leave 0.05 s for frame rounding.
TEST_F(CompletionTest, StarsShowOneDelayApartAndTheRevealEndsADelayAfterTheLast) {
  stars->setStarsToShow(2);
  stars->object().setActive(true);
  seconds(0.45);
  EXPECT_EQ(starsShown(), 0);
  seconds(0.1);
  EXPECT_EQ(starsShown(), 1);
  seconds(0.5);
  EXPECT_EQ(starsShown(), 2);
  EXPECT_FALSE(stars->finished());
  seconds(0.5);
  EXPECT_TRUE(stars->finished());
  EXPECT_EQ(starsShown(), 2);
  EXPECT_FALSE(stars->stars[2]->activeSelf());
}

}  // namespace
