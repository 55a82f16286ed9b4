#pragma once
// The progress kept in a data folder, read for a command that only reads it (`prefs list`,
// `scores`): nothing is created, renamed or changed.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "platform/stored_progress.h"

namespace pulserun {

// The progress in `dataDir` (the default data folder when empty). Nothing when it cannot be read:
// the reason is written to `err` as `command`'s, and `status` is the exit status to end with (2
// when no folder is known, 1 when the store cannot be read).
std::optional<platform::StoredProgress> readDataFolderProgress(std::filesystem::path dataDir,
                                                               std::string_view command,
                                                               std::ostream& err, int& status);

}  // namespace pulserun
