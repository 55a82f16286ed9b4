/*
 * Prints what a progress store holds, as aligned text or as one JSON object. The command parses
 * its options and answers a help request before it opens the data folder, so a wrong argument is
 * refused without a read. One read result then feeds either printer, and both pass stored texts
 * through the same JSON dump, so bytes that are not UTF-8 stop neither form.
 */
#include "app/prefs_list.h"

#include <iomanip>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/argument_error.h"
#include "app/data_folder_progress.h"
#include "platform/stored_progress.h"

namespace pulserun {

namespace {

constexpr std::string_view kCommand = "pulserun prefs list";

const char* kUsage =
    "usage: pulserun prefs list [--data-dir DIR] [--json]\n"
    "\n"
    "Lists every key of the progress store with its value and kind, sorted by key. It only\n"
    "reads: it creates no folder or file, renames nothing, and works while the game runs.\n"
    "  --data-dir DIR  the folder that holds the progress store (default: the XDG data folder,\n"
    "                  $XDG_DATA_HOME/pulserun or ~/.local/share/pulserun)\n"
    "  --json          one JSON object from key to value (integers as numbers, texts as strings)\n"
    "\n"
    "Exit status: 0 listed (a folder without a store has no keys); 1 the store cannot be read\n"
    "(it is left as it is: the game sets a broken store aside when it opens the folder); 2 the\n"
    "arguments are wrong.\n";

// A text the game never wrote (a hand edit, a damaged file) may hold bytes that are not UTF-8:
// they show as U+FFFD rather than stopping the listing.
std::string dumpAsJson(const nlohmann::ordered_json& value) {
  // The -1 keeps the JSON on one line, and the false leaves valid non-ASCII characters unescaped.
  // Without the replace handler, dump would throw on a bad byte.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void printText(std::ostream& out, const platform::StoredProgress& stored) {
  const auto& entries = stored.entries;
  // The key column is at least 3 wide and grows to the longest key: with keys of 5 and 12
  // characters, each value starts after 12 + 2 = 14 characters.
  std::size_t width = 3;
  for (auto& e : entries) width = std::max(width, e.key.size());
  for (auto& e : entries) {
    out << std::left << std::setw(static_cast<int>(width)) << e.key << "  ";
    if (auto* i = std::get_if<std::int32_t>(&e.value))
      out << std::setw(12) << *i << " integer\n";
    else
      out << std::setw(12) << dumpAsJson(std::get<std::string>(e.value)) << " text\n";
  }
  // The status is tested before the empty list, so that a folder without a store is told apart
  // from a store without keys.
  if (stored.status == platform::StoredProgress::Status::NothingStored)
    out << "(no progress is stored in " << stored.databasePath.parent_path().string() << ")\n";
  else if (entries.empty())
    out << "(no keys stored in " << stored.databasePath.string() << ")\n";
}

void printJson(std::ostream& out, const platform::StoredProgress& stored) {
  // ordered_json keeps the order of insertion, so the keys come out in the order of the entries.
  nlohmann::ordered_json obj = nlohmann::ordered_json::object();
  for (auto& e : stored.entries) {
    if (auto* i = std::get_if<std::int32_t>(&e.value))
      obj[e.key] = *i;
    else
      obj[e.key] = std::get<std::string>(e.value);
  }
  out << dumpAsJson(obj) << "\n";
}

}  // namespace

int prefsListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  DataFolderOptions options;
  bool help = false;
  if (std::string why = parseDataFolderOptions(args, options, help); !why.empty())
    return refuseArguments(err, kCommand, why);
  if (help) {
    out << kUsage;
    return 0;
  }
  int status = 0;
  const std::optional<platform::StoredProgress> read =
      readDataFolderProgress(options.dataDir, kCommand, err, status);
  // An empty optional means that the read failed; the exit status is then the one the reader left
  // in status.
  if (!read) return status;
  const platform::StoredProgress& stored = *read;
  if (options.json)
    printJson(out, stored);
  else
    printText(out, stored);
  return 0;
}

}  // namespace pulserun
