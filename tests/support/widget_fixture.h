#pragma once
// A World stepped at 60 frames a second, for the widgets' tests.

#include <gtest/gtest.h>

#include "engine/world.h"

class WidgetTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  engine::World world;
};
