// Where positions fall in time: steady, stepped and ramped tempo, and swing.
#include <gtest/gtest.h>

#include "songgen/timeline.h"

using namespace songgen;

namespace {

TEST(Timeline, PositionsFollowTheTempoOfEachBeat) {
  const Timeline steady(std::vector<double>(8, 120.0), 0.0, SwingUnit::Sixteenth);
  EXPECT_DOUBLE_EQ(steady.seconds(1.0), 0.5);
  EXPECT_DOUBLE_EQ(steady.seconds(2.25), 1.125);
  EXPECT_DOUBLE_EQ(steady.seconds(10.0), 5.0) << "past the end the last tempo goes on";
  EXPECT_EQ(steady.sample(1.0), 22050);

  // Two beats at 60, then 120: the third beat starts at 2 s.
  const Timeline stepped({60.0, 60.0, 120.0, 120.0}, 0.0, SwingUnit::Sixteenth);
  EXPECT_DOUBLE_EQ(stepped.seconds(2.0), 2.0);
  EXPECT_DOUBLE_EQ(stepped.seconds(3.0), 2.5);
  EXPECT_DOUBLE_EQ(stepped.seconds(1.5), 1.5);
  EXPECT_DOUBLE_EQ(stepped.bpmAt(2.5), 120.0);
}

TEST(Timeline, SwingDelaysEveryOffNoteOfAPair) {
  // Sixteenths swung by 1/3: the second sixteenth of each eighth moves from 1/2 to 2/3 of it.
  const Timeline sixteenths(std::vector<double>(4, 120.0), 1.0 / 3.0, SwingUnit::Sixteenth);
  EXPECT_DOUBLE_EQ(sixteenths.seconds(0.5), 0.25) << "on-beats stay";
  EXPECT_NEAR(sixteenths.seconds(0.25), 0.5 * (2.0 / 3.0) * 0.5, 1e-12);
  EXPECT_NEAR(sixteenths.seconds(0.75), 0.25 + 0.5 * (2.0 / 3.0) * 0.5, 1e-12);
  // Eighths swung: the "and" of each beat moves; the beat itself does not.
  const Timeline eighths(std::vector<double>(4, 60.0), 0.5, SwingUnit::Eighth);
  EXPECT_NEAR(eighths.seconds(1.5), 1.75, 1e-12);
  EXPECT_DOUBLE_EQ(eighths.seconds(2.0), 2.0);
}

}  // namespace
