/*
 * Gives the commands that only read stored progress their argument parsing and their loading step.
 * A command first fills DataFolderOptions from its arguments, then passes the folder on to get the
 * progress, or an exit status with the reason already printed.
 */
#include "app/data_folder_progress.h"

#include "app/argument_error.h"
#include "app/command_options.h"
#include "platform/data_dir.h"

namespace pulserun {

std::string parseDataFolderOptions(const std::vector<std::string>& args, DataFolderOptions& o,
                                   bool& help) {
  const std::vector<ValueOption<DataFolderOptions>> values = {
      {"--data-dir", "a folder", [](const std::string& value, DataFolderOptions& into) {
         into.dataDir = value;
         return true;
       }}};
  // No reader for other arguments is passed, so a bare word is refused as unexpected.
  return parseCommandOptions<DataFolderOptions>(args, values,
                                                {{"--json", &DataFolderOptions::json}}, o, help);
}

std::optional<platform::StoredProgress> readDataFolderProgress(std::filesystem::path dataDir,
                                                               std::string_view command,
                                                               std::ostream& err, int& status) {
  // An empty path means no folder was given. The default can be empty as well, hence the second
  // test.
  if (dataDir.empty()) dataDir = platform::defaultDataDir();
  if (dataDir.empty()) {
    status = refuseArguments(err, command, "no home folder is known; pass --data-dir");
    return std::nullopt;
  }
  platform::StoredProgress stored = platform::readStoredProgress(dataDir);
  // Only this status ends the command; with any other the result goes to the caller, and `status`
  // is left untouched.
  if (stored.status == platform::StoredProgress::Status::Unreadable) {
    err << command << ": " << stored.error << "\n";
    status = 1;
    return std::nullopt;
  }
  return stored;
}

}  // namespace pulserun
