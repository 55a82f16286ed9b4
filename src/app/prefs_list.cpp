#include "app/prefs_list.h"

#include <iomanip>
#include <nlohmann/json.hpp>

#include "platform/data_dir.h"
#include "platform/sqlite_settings_store.h"

namespace pulserun {

namespace {

const char* kUsage =
    "usage: pulserun prefs list [--data-dir DIR] [--json]\n"
    "\n"
    "Lists every key of the progress store with its value and kind, sorted by key.\n"
    "  --data-dir DIR  the folder that holds the progress store (default: the XDG data folder,\n"
    "                  $XDG_DATA_HOME/pulserun or ~/.local/share/pulserun)\n"
    "  --json          one JSON object from key to value (integers as numbers, texts as strings)\n";

}  // namespace

int prefsListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::filesystem::path dataDir;
  bool json = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--data-dir") {
      if (i + 1 >= args.size()) {
        err << "pulserun prefs list: --data-dir needs a folder\n" << kUsage;
        return 2;
      }
      dataDir = args[++i];
    } else {
      err << "pulserun prefs list: unknown argument '" << a << "'\n" << kUsage;
      return 2;
    }
  }
  if (dataDir.empty()) dataDir = platform::defaultDataDir();
  if (dataDir.empty()) {
    err << "pulserun prefs list: no home folder is known; pass --data-dir\n";
    return 2;
  }

  std::string error;
  auto store = platform::SqliteSettingsStore::open(
      dataDir, [&](const std::string& line) { err << line << "\n"; }, error);
  if (!store) {
    err << "pulserun prefs list: " << error << "\n";
    return 2;
  }

  auto entries = store->entries();
  if (json) {
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    for (auto& e : entries) {
      if (auto* i = std::get_if<std::int32_t>(&e.value))
        obj[e.key] = *i;
      else
        obj[e.key] = std::get<std::string>(e.value);
    }
    out << obj.dump() << "\n";
    return 0;
  }

  std::size_t width = 3;
  for (auto& e : entries) width = std::max(width, e.key.size());
  for (auto& e : entries) {
    out << std::left << std::setw(static_cast<int>(width)) << e.key << "  ";
    if (auto* i = std::get_if<std::int32_t>(&e.value))
      out << std::setw(12) << *i << " integer\n";
    else
      out << std::setw(12) << nlohmann::json(std::get<std::string>(e.value)).dump() << " text\n";
  }
  if (entries.empty()) out << "(no keys stored in " << store->databasePath().string() << ")\n";
  return 0;
}

}  // namespace pulserun
