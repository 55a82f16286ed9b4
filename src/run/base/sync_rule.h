#pragma once
// How the runner keeps in step with the song. Classic: the speed is nudged by one unit a second
// when the last arrival was more than 50 ms off, and holds until the next arrival. Precise: every
// frame the speed is corrected a little toward the place the song's clock says the runner should
// be, so that each beat is reached when it is heard and the audio offset moves the run by exactly
// the offset. The choice is stored under a key of its own; a store that never chose plays classic,
// so runs recorded before the choice existed play as they did.

#include <optional>
#include <string>

#include "catalogue/player_prefs_controller.h"

enum class SyncRule { Classic, Precise };

inline constexpr const char* kSyncRuleKey = prefs_key::kSyncRule;

inline const char* syncRuleName(SyncRule rule) {
  return rule == SyncRule::Precise ? "precise" : "classic";
}

inline std::optional<SyncRule> parseSyncRule(const std::string& text) {
  if (text == "classic") return SyncRule::Classic;
  if (text == "precise") return SyncRule::Precise;
  return std::nullopt;
}
