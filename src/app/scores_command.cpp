/*
 * Lists the finished runs of a progress store, for one song or for all, as a table or a JSON
 * array. The arguments are split first: a word without a dash becomes the song, and the rest goes
 * to the option parser that prefs list uses too. The filter keeps the order in which the store
 * gives the runs; nothing here sorts them.
 */
#include "app/scores_command.h"

#include <iomanip>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "app/argument_error.h"
#include "app/command_options.h"
#include "app/data_folder_progress.h"
#include "platform/stored_progress.h"

namespace pulserun {

namespace {

constexpr std::string_view kCommand = "pulserun scores";

const char* kUsage =
    "usage: pulserun scores [SONG] [--data-dir DIR] [--json]\n"
    "\n"
    "Lists the finished runs (won or over), oldest first: the song's progress key (a shipped\n"
    "song's catalogue index, an imported song's own number), when the run ended (UTC), its\n"
    "score and stars, the share of the song completed, the items caught Perfect and Good and\n"
    "missed, the continues used, the sync rule and audio offset in force and the game's\n"
    "version. It only reads: it creates no folder or file and works while the game runs.\n"
    "  SONG            only the runs of the song of this progress key\n"
    "  --data-dir DIR  the folder that holds the progress store (default: the XDG data folder,\n"
    "                  $XDG_DATA_HOME/pulserun or ~/.local/share/pulserun)\n"
    "  --json          one JSON array of the runs, each an object of the fields above\n"
    "\n"
    "Exit status: 0 listed (a folder without a store has no runs); 1 the store cannot be read\n"
    "(it is left as it is); 2 the arguments are wrong.\n";

// The share stays a fraction here: a run completed to 0.5 gives 0.5 in JSON but 50% in the table.
nlohmann::ordered_json runJson(const engine::RunRecord& run) {
  return {{"song", run.song},           {"date", run.date},   {"result", run.won ? "win" : "dead"},
          {"score", run.score},         {"stars", run.stars}, {"completed", run.completed},
          {"perfect", run.perfect},     {"good", run.good},   {"missed", run.missed},
          {"continues", run.continues}, {"sync", run.sync},   {"offsetMs", run.offsetMs},
          {"version", run.version}};
}

void printText(std::ostream& out, const std::vector<engine::RunRecord>& runs) {
  if (runs.empty()) {
    out << "(no runs are recorded)\n";
    return;
  }
  // The column widths in the loop are matched to this heading by hand (6 for the song, 22 for the
  // date, 8 for the result), so change both together.
  out << "song  date                  result  score  stars  done  perfect  good  missed  "
         "continues  sync     offset  version\n";
  for (const engine::RunRecord& run : runs) {
    // left and right last until the next switch, while setw holds for one output only. Adding 0.5
    // before the cast rounds the share: 0.456 gives 46.1, cut to 46.
    out << std::left << std::setw(6) << run.song << std::setw(22) << run.date << std::setw(8)
        << (run.won ? "win" : "dead") << std::right << std::setw(5) << run.score << std::setw(7)
        << run.stars << std::setw(5) << static_cast<int>(run.completed * 100.0 + 0.5) << "%"
        << std::setw(9) << run.perfect << std::setw(6) << run.good << std::setw(8) << run.missed
        << std::setw(11) << run.continues << "  " << std::left << std::setw(9) << run.sync
        << std::right << std::setw(4) << run.offsetMs << " ms  " << run.version << "\n";
  }
}

}  // namespace

int scoresCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  DataFolderOptions options;
  bool help = false;
  // The song is the one word that is no option.
  std::optional<std::int32_t> song;
  std::vector<std::string> optionArgs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& argument = args[i];
    // The folder's name is taken along with its option, so that a folder called 12 is not read as
    // the song. With no word after it, the option goes on alone for the parser to judge.
    if (argument == "--data-dir" && i + 1 < args.size()) {
      optionArgs.insert(optionArgs.end(), {argument, args[i + 1]});
      ++i;
    } else if (!argument.empty() && argument[0] != '-') {
      // Read into a wider type, so that 2147483648 can be compared with INT32_MAX and refused
      // instead of being cut short.
      long long number = 0;
      // An earlier song is tested for first, so a second word is refused as one too many whether
      // or not it is a number.
      if (song || !parseInt(argument, number) || number < 0 || number > INT32_MAX)
        return refuseArguments(
            err, kCommand,
            song
                ? "give one SONG at most (got \"" + argument + "\")"
                : "SONG is a progress key, a whole number of 0 or more (got \"" + argument + "\")");
      song = static_cast<std::int32_t>(number);
    } else {
      optionArgs.push_back(argument);
    }
  }
  // The loop has judged the song by now, so a bad SONG is refused even when help is asked for as
  // well.
  if (std::string why = parseDataFolderOptions(optionArgs, options, help); !why.empty())
    return refuseArguments(err, kCommand, why);
  if (help) {
    out << kUsage;
    return 0;
  }
  int status = 0;
  const std::optional<platform::StoredProgress> read =
      readDataFolderProgress(options.dataDir, kCommand, err, status);
  if (!read) return status;
  const platform::StoredProgress& stored = *read;
  std::vector<engine::RunRecord> runs;
  // A song without runs leaves the list empty, which is no error: the table says that no runs are
  // recorded, the JSON is [], and the status is 0.
  for (const engine::RunRecord& run : stored.runs)
    if (!song || run.song == *song) runs.push_back(run);
  if (options.json) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const engine::RunRecord& run : runs) list.push_back(runJson(run));
    // The replace handler shows bytes that are not UTF-8 as U+FFFD; the default one would throw
    // and end the listing.
    out << list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  } else {
    printText(out, runs);
  }
  return 0;
}

}  // namespace pulserun
