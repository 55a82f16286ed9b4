// Without vsync the pacer sleeps out each frame's share of a 60th of a second, and never makes a
// late frame later.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::FramePacer;

TEST(FramePacer, SleepsTheRestOfTheFrameOnlyWithoutVsync) {
  double now = 10.0;
  std::vector<double> slept;
  FramePacer pacer([&] { return now; },
                   [&](double s) {
                     slept.push_back(s);
                     now += s;
                   });
  now += 0.005;  // a quick frame
  pacer.endFrame(true);
  ASSERT_EQ(slept.size(), 1u);
  EXPECT_NEAR(slept[0], FramePacer::kFrameSeconds - 0.005, 1e-9);

  now += 0.05;  // a slow one: no sleep, and the next share starts from now
  pacer.endFrame(true);
  EXPECT_EQ(slept.size(), 1u);
  now += 0.002;
  pacer.endFrame(true);
  ASSERT_EQ(slept.size(), 2u);
  EXPECT_NEAR(slept[1], FramePacer::kFrameSeconds - 0.002, 1e-9);

  now += 0.001;
  pacer.endFrame(false);  // vsync paces: never sleeps
  EXPECT_EQ(slept.size(), 2u);
}

}  // namespace
