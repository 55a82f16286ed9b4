// Linked programs kept on disk between launches, each launch a process of its own: a later launch
// takes every program back and writes none, also when launches alternate between numbers of
// processors (as under taskset, a container's CPU set or a benchmark that pins), where llvmpipe
// refuses a binary made under another count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "renderer_launch.h"

namespace {

namespace fs = std::filesystem;
using test_support::LaunchResult;

class ProgramCacheAcrossLaunches : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramCacheAcrossLaunches, ALaterLaunchLoadsEveryProgramAndStoresNone) {
  const std::string api = GetParam();
  const fs::path root =
      fs::temp_directory_path() / ("pulserun-launches-" + api + "-" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path folder = root / "programs";
  // One processor, then two (where this machine lets the test use two), then each again.
  const int two = std::min(test_support::usableProcessors(), 2);
  const std::vector<int> launches = {1, two, 1, two};
  std::set<int> seen;
  for (std::size_t i = 0; i < launches.size(); ++i) {
    SCOPED_TRACE("launch " + std::to_string(i + 1) + " on " + std::to_string(launches[i]) +
                 " processors");
    const LaunchResult launch = test_support::launchRenderer(api, launches[i], folder);
    if (launch.outcome == LaunchResult::Outcome::NoContext) GTEST_SKIP() << launch.output;
    ASSERT_EQ(launch.outcome, LaunchResult::Outcome::Ran) << launch.output;
    if (!launch.cacheSupported) GTEST_SKIP() << "the driver hands out no program binaries";
    const render::ProgramStats& p = launch.programs;
    ASSERT_GT(p.programs, 0);
    EXPECT_EQ(p.refused, 0);
    if (seen.insert(launches[i]).second) {
      EXPECT_EQ(p.loaded, 0);
      EXPECT_EQ(p.stored, p.programs);
    } else {
      EXPECT_EQ(p.loaded, p.programs) << "every program taken back from the disk";
      EXPECT_EQ(p.stored, 0) << "and none built and written again";
    }
  }
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(OpenGlCoreAndEs, ProgramCacheAcrossLaunches,
                         ::testing::Values("core", "es"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
