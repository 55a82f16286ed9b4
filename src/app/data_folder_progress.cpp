#include "app/data_folder_progress.h"

#include "app/argument_error.h"
#include "platform/data_dir.h"

namespace pulserun {

std::optional<platform::StoredProgress> readDataFolderProgress(std::filesystem::path dataDir,
                                                               std::string_view command,
                                                               std::ostream& err, int& status) {
  if (dataDir.empty()) dataDir = platform::defaultDataDir();
  if (dataDir.empty()) {
    status = refuseArguments(err, command, "no home folder is known; pass --data-dir");
    return std::nullopt;
  }
  platform::StoredProgress stored = platform::readStoredProgress(dataDir);
  if (stored.status == platform::StoredProgress::Status::Unreadable) {
    err << command << ": " << stored.error << "\n";
    status = 1;
    return std::nullopt;
  }
  return stored;
}

}  // namespace pulserun
