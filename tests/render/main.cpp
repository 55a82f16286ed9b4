// The render tests' program: runs the tests, or, started as `--renderer-launch API PROCESSORS
// FOLDER`, is one launch of the renderer for the tests that need a process of their own (see
// renderer_launch.h). This main stands in for GoogleTest's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "renderer_launch.h"

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "--renderer-launch")
    return test_support::runRendererLaunch(argv[2], std::atoi(argv[3]), argv[4]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
