#include "render/render_scale.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using render::RenderScaleLadder;

constexpr double kBudget = 1.0 / 60.0;

// A machine whose frame costs `fixed` plus `scene` at full size, the scene's part going with
// its pixels, times `load` from `from` frames on.
struct Machine {
  double fixedMs = 1.0, sceneMs = 10.0;
  double loadAfter = 1.0;
  long loadFrom = 0;
  double frameSeconds(float scale, long frame) const {
    const double load = frame >= loadFrom ? loadAfter : 1.0;
    return (fixedMs + sceneMs * scale * scale) * load / 1000.0;
  }
};

// The ladder's scale after `frames` frames of a machine.
float run(RenderScaleLadder& ladder, const Machine& machine, long frames, long& clock) {
  for (long i = 0; i < frames; ++i, ++clock)
    ladder.frameTook(machine.frameSeconds(ladder.scale(), clock));
  return ladder.scale();
}

TEST(RenderScaleLadder, SettlesAtTheLargestScaleThatFitsTheBudget) {
  struct Case {
    const char* machine;
    Machine model;
    float settled;
  } cases[] = {
      {"fits at full size", {1.0, 12.0}, 1.0f},
      {"just over at full size", {1.0, 17.0}, 0.8f},
      {"far over: two steps at once, then one", {2.0, 26.0}, 0.7f},
      {"slow everywhere: the smallest step, never less", {2.0, 80.0}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    RenderScaleLadder ladder(kBudget);
    long clock = 0;
    EXPECT_FLOAT_EQ(run(ladder, c.model, 60 * 30, clock), c.settled);
    // Settled: a long while later it still holds the same step.
    const int changes = ladder.changes();
    EXPECT_FLOAT_EQ(run(ladder, c.model, 60 * 30, clock), c.settled);
    EXPECT_EQ(ladder.changes(), changes);
  }
}

TEST(RenderScaleLadder, StepsBackUpWhenTheLoadGoesButNotForOneSlowFrame) {
  RenderScaleLadder ladder(kBudget);
  long clock = 0;
  // Busy (another program takes the cores), then quiet again.
  Machine machine{1.0, 10.0, 2.0, 0};
  EXPECT_LT(run(ladder, machine, 60 * 5, clock), 1.0f);
  machine.loadAfter = 1.0;
  EXPECT_FLOAT_EQ(run(ladder, machine, 60 * 10, clock), 1.0f);

  // One frame in a window stalls (a scene load): nothing changes.
  RenderScaleLadder steady(kBudget);
  for (int i = 0; i < 200; ++i) steady.frameTook(i == 50 ? 0.25 : 0.008);
  EXPECT_EQ(steady.changes(), 0);
}

// A scene whose cost does not follow its pixels: the step below fits with room to spare, as
// if the step above would too, but the step above runs over. The ladder tries it less and less
// often instead of flickering between the two.
TEST(RenderScaleLadder, BacksOffFromAStepUpThatKeepsFailing) {
  RenderScaleLadder ladder(kBudget);
  auto frame = [&] { return ladder.scale() >= 1.0f ? 0.018 : 0.008; };
  int upsInFirstMinute = 0, upsInLastMinute = 0;
  for (long i = 0; i < 60 * 60 * 5; ++i) {
    const std::size_t before = ladder.step();
    ladder.frameTook(frame());
    if (ladder.step() < before) {
      if (i < 60 * 60) ++upsInFirstMinute;
      if (i >= 60 * 60 * 4) ++upsInLastMinute;
    }
  }
  EXPECT_GE(upsInFirstMinute, 2);
  EXPECT_LE(upsInLastMinute, 4) << "one try every 16 s at most";
  EXPECT_LE(ladder.changes(), 2 * (upsInFirstMinute + 4 * 5));
}

TEST(RenderScaleSetting, ReadsAutoOrAShareAndNamesWhatIsWrong) {
  std::string error;
  EXPECT_FALSE(render::parseRenderScale("auto", error)->fixed);
  EXPECT_FLOAT_EQ(*render::parseRenderScale("0.75", error)->fixed, 0.75f);
  EXPECT_FLOAT_EQ(*render::parseRenderScale("1", error)->fixed, 1.0f);
  EXPECT_EQ(render::parseRenderScale("0.75", error)->text(), "0.75");
  for (const char* bad : {"", "0.4", "1.5", "half", "0.7x", "nan", "AUTO"}) {
    SCOPED_TRACE(bad);
    error.clear();
    EXPECT_FALSE(render::parseRenderScale(bad, error));
    EXPECT_NE(error.find("no render scale"), std::string::npos);
  }
}

}  // namespace
