#pragma once
// What a run of the game is asked for, by the headless simulator and the window alike: where it
// starts, what it plays, who plays it, and what it reads and writes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/autoplay_bot.h"
#include "run/base/sync_rule.h"
#include "services/local_ad_mode.h"

namespace pulserun {

struct GameOptions {
  int scene = 0;
  std::optional<int> song;
  std::filesystem::path catalogue;
  std::filesystem::path dataDir;
  std::uint64_t seed = 1;
  std::optional<double> until;  // stop at this game time
  Autoplay autoplay = Autoplay::None;
  bool bot = false;  // --autoplay given: a bot plays, and taps to play
  std::filesystem::path input;
  std::string events;
  LocalAdMode ads = LocalAdMode::Fill;
  std::filesystem::path deployment;
  std::filesystem::path analyticsLog;
  // The sync rule to store before the game starts (run/base/sync_rule.h); none: as stored.
  std::optional<SyncRule> sync;
  // The first run's how-to-play card (game/first_run_help.h): --how-to-play, or a person at a
  // window.
  bool howToPlay = false;
};

}  // namespace pulserun
