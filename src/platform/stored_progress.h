#pragma once
// Reads the progress stored in a data folder without changing anything there: no folder, lock
// file, database or write-ahead log files are created, nothing is renamed, and the folder's lock
// is not taken, so a running game keeps it and is read as it stands. A store that cannot be read
// is reported and left in place; the game itself moves it aside when it next opens the folder.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings_store.h"

namespace platform {

struct StoredProgress {
  enum class Status {
    Listed,         // the store was read; `entries` may still be empty
    NothingStored,  // no folder, or no database in it: no progress was ever stored there
    Unreadable      // `error` says why and what to do
  };
  Status status = Status::NothingStored;
  std::filesystem::path databasePath;
  std::vector<engine::SettingEntry> entries;  // sorted by key, as the store lists them
  std::vector<engine::RunRecord> runs;        // the run history, oldest first
  std::string error;
};

StoredProgress readStoredProgress(const std::filesystem::path& dataDir);

}  // namespace platform
