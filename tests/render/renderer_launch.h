#pragma once
// One launch of the renderer as a process of its own: this test program started again with
// `--renderer-launch API PROCESSORS FOLDER`, on a context of its own (API "core" or "es"), kept
// to PROCESSORS of the processors this process may run on, keeping its linked programs in
// FOLDER. What one process keeps can differ from what the next is given back, so the program
// cache's promise (a later launch compiles nothing) is only seen across processes.

#include <filesystem>
#include <string>

#include "render/renderer.h"

namespace test_support {

struct LaunchResult {
  enum class Outcome { Ran, NoContext, Failed } outcome = Outcome::Failed;
  bool cacheSupported = false;  // the context hands out program binaries
  render::ProgramStats programs;
  std::string output;  // what the launch printed, for a failure's message
};

// Starts the launch and waits for it. Mesa's own cache goes in FOLDER's parent, as a player's
// would sit beside the game's in one cache folder.
LaunchResult launchRenderer(const std::string& api, int processors,
                            const std::filesystem::path& folder);

// The launch itself, in the started process: its exit status.
int runRendererLaunch(const std::string& api, int processors, const std::filesystem::path& folder);

// The processors this process may run on.
int usableProcessors();

}  // namespace test_support
