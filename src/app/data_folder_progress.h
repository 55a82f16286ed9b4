#pragma once
// The progress kept in a data folder, read for a command that only reads it (`prefs list`,
// `scores`): nothing is created, renamed or changed.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stored_progress.h"

namespace pulserun {

// What such a command is asked: the data folder (empty: the default) and whether to print JSON.
struct DataFolderOptions {
  std::filesystem::path dataDir;
  bool json = false;
};

// Reads --data-dir DIR and --json from `args`; why they are wrong, or empty (`help` set for
// --help).
std::string parseDataFolderOptions(const std::vector<std::string>& args, DataFolderOptions& o,
                                   bool& help);

// The progress in `dataDir` (the default data folder when empty). Nothing when it cannot be read:
// the reason is written to `err` as `command`'s, and `status` is the exit status to end with (2
// when no folder is known, 1 when the store cannot be read).
std::optional<platform::StoredProgress> readDataFolderProgress(std::filesystem::path dataDir,
                                                               std::string_view command,
                                                               std::ostream& err, int& status);

}  // namespace pulserun
