#pragma once
// What a data folder's progress store holds after its writer was killed: whether SQLite's full
// integrity check passes, whether the game opens it as it is (nothing moved aside, no notice),
// and whether every value the writer had acknowledged is there. A value may be newer than the
// acknowledged one (the write after the last acknowledgement may have committed), never older.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings_store.h"

namespace reliability {

struct StoreCheck {
  bool corrupt = false;    // the integrity check failed, or the game could not use the store
  int lostValues = 0;      // keys holding neither the acknowledged value nor the next write's
  bool holdsNext = false;  // the store is already at the write after the last acknowledged one
  std::string problem;     // the first thing wrong, on one line
};

// `acknowledged`: the store as the acknowledged writes leave it; `next`: as the write after them
// leaves it (the same when that write changes nothing).
StoreCheck checkStore(const std::filesystem::path& dataDir,
                      const std::vector<engine::SettingEntry>& acknowledged,
                      const std::vector<engine::SettingEntry>& next);

// Every row of SQLite's full integrity check, joined; "ok" for a sound file.
std::string integrityCheck(const std::filesystem::path& databaseFile);

}  // namespace reliability
