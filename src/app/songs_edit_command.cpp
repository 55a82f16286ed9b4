/*
 * Changes the beats of one imported song, or analyses its audio again, in the catalogue file the
 * options point to. songsEditCommand() parses the arguments, settles the file, then hands over to
 * edit() or reanalyse(). Both read the song first, compute the new edit or analysis, and only then
 * save it, so a refusal on the way ends before the save. Those steps return either a reason in
 * words or a result; a reason goes to err with status 1, and a saved result is printed as the map
 * before and after.
 */
#include "app/songs_edit_command.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "app/argument_error.h"
#include "app/command_options.h"
#include "app/game_setup.h"
#include "app/player_song_edits.h"
#include "app/progress_bar.h"
#include "catalogue/player_catalogue.h"
#include "platform/data_dir.h"

namespace pulserun {

namespace fs = std::filesystem;

// songsCommand() prints this below its own usage, which is where "Exit status as above" points.
const char* const kSongsEditUsage =
    "usage: pulserun songs edit NAME [--tempo-scale 2|0.5] [--shift-beats 0.5] [--offset-ms N]\n"
    "                            [--start S] [--end S] [--reset]\n"
    "                            [--data-dir DIR | --catalogue FILE]\n"
    "       pulserun songs reanalyse NAME [--data-dir DIR | --catalogue FILE]\n"
    "\n"
    "edit       fixes the beats of your imported song NAME and prints its map before and\n"
    "           after (tempo, beats, first beat). The edit is kept apart from the analysis,\n"
    "           so 'reanalyse' keeps it. Without an option it prints the edit kept and the\n"
    "           map. Each option adds to the edit already kept:\n"
    "  --tempo-scale 2|0.5  doubles (a beat between each two) or halves (every other\n"
    "                       beat) the tempo; the kept scale is multiplied and must stay\n"
    "                       0.5, 1 or 2, so 0.5 undoes a 2\n"
    "  --shift-beats 0.5    moves each beat half a beat later (with the tempo halved: the\n"
    "                       other half of the beats); given again, it moves them back\n"
    "  --offset-ms N        moves every beat N ms (later; negative: earlier), added to the\n"
    "                       kept offset, within 5000 ms either way\n"
    "  --start S            no beats before S seconds (replaces the kept start)\n"
    "  --end S              no beats after S seconds (replaces the kept end)\n"
    "  --reset              drops the kept edit first: the analysis's map again\n"
    "reanalyse  runs the analysis again on the copy of the audio in your data folder, as\n"
    "           'pulserun import' does, and keeps the edit; if it fails, the song stays as\n"
    "           it was\n"
    "A song that comes with the game cannot be edited or analysed again. Exit status as\n"
    "above; 1 also when the edit or the new analysis is refused (nothing is changed).\n";

namespace {

constexpr std::string_view kCommand = "pulserun songs";
constexpr int kRefused = 1;

// reset is a direct member because the flag table takes a pointer to a member of EditOptions;
// parseOptions() then copies it into change.
struct EditOptions {
  std::string action, name;
  fs::path catalogue, dataDir;
  beat_edit::EditChange change;
  bool reset = false;
};

// Writes to into only on success. The optional keeps "--start 0" apart from no --start at all.
bool readStartOrEnd(const std::string& value, std::optional<double>& into) {
  double seconds = 0.0;
  if (!readSeconds(value, seconds, true, 24 * 3600.0)) return false;
  into = seconds;
  return true;
}

// Returns why the arguments are refused, or an empty string. It does not check the spelling of the
// action, because songsCommand() comes here only with edit or reanalyse as the first argument.
std::string parseOptions(const std::vector<std::string>& args, EditOptions& o, bool& help) {
  const std::vector<ValueOption<EditOptions>> values = {
      {"--catalogue", "a file",
       [](const std::string& value, EditOptions& into) {
         into.catalogue = value;
         return true;
       }},
      {"--data-dir", "a folder",
       [](const std::string& value, EditOptions& into) {
         into.dataDir = value;
         return true;
       }},
      {"--tempo-scale", "2 or 0.5",
       [](const std::string& value, EditOptions& into) {
         double scale = 0.0;
         // An exact comparison works here: 2 and 0.5 have exact binary forms, so "0.50" passes and
         // "0.51" does not.
         if (!parseNumber(value, scale) || (scale != 2.0 && scale != 0.5)) return false;
         into.change.tempoScale = scale;
         return true;
       }},
      {"--shift-beats", "0.5",
       [](const std::string& value, EditOptions& into) {
         double shift = 0.0;
         if (!parseNumber(value, shift) || shift != 0.5) return false;
         into.change.shiftHalfBeat = true;
         return true;
       }},
      {"--offset-ms", "whole milliseconds, within 5000 either way",
       [](const std::string& value, EditOptions& into) {
         long long ms = 0;
         // The range is tested while the number is still a long long, so the cast below cannot cut
         // it: 5000 passes, while 5001 and 4294967296 are refused.
         if (!parseInt(value, ms) || ms > beat_edit::kLargestOffsetMs ||
             ms < -beat_edit::kLargestOffsetMs)
           return false;
         into.change.offsetMs = static_cast<int>(ms);
         return true;
       }},
      {"--start", "seconds, 0 or more",
       [](const std::string& value, EditOptions& into) {
         return readStartOrEnd(value, into.change.start);
       }},
      {"--end", "seconds, 0 or more",
       [](const std::string& value, EditOptions& into) {
         return readStartOrEnd(value, into.change.end);
       }},
  };
  const ArgumentReader<EditOptions> words = [](const std::string& argument, EditOptions& into) {
    if (into.action.empty())
      into.action = argument;
    else if (into.name.empty())
      into.name = argument;
    else
      return unexpectedArgument(argument);
    return std::string();
  };
  if (std::string why = parseCommandOptions<EditOptions>(
          args, values, {{"--reset", &EditOptions::reset}}, o, help, words);
      !why.empty() || help)
    return why;
  // Must come before changesNothing() is asked, below and in edit(), since that call sees only
  // change and not the options around it.
  o.change.reset = o.reset;
  if (o.name.empty()) return o.action + " needs the NAME of the song";
  if (o.action == "reanalyse" && !o.change.changesNothing())
    return "reanalyse keeps the edit as it is; change it with 'pulserun songs edit'";
  return {};
}

void printChange(const std::string& name, const SongChange& change, std::ostream& out) {
  out << "\"" << name << "\": " << beat_edit::describeEdit(change.edit) << "\n"
      << "  before: " << describeMap(change.before) << "\n"
      << "  after:  " << describeMap(change.after) << "\n";
}

// Without a change it only shows the kept edit and the map. With one, applyChange() merges it into
// the kept edit in memory, and saveSongEdit() stores the merged edit and hands back the maps
// before and after.
int edit(const EditOptions& o, const fs::path& file, std::ostream& out, std::ostream& err) {
  auto song = readPlayerSong(file, o.name, defaultCataloguePath());
  if (auto* why = std::get_if<std::string>(&song)) {
    err << kCommand << ": " << *why << "\n";
    return kRefused;
  }
  const PlayerSongEdit& kept = std::get<PlayerSongEdit>(song);
  if (o.change.changesNothing()) {
    out << "\"" << o.name << "\": " << beat_edit::describeEdit(kept.edit) << "\n  "
        << describeMap(kept.played) << "\n";
    return 0;
  }
  auto edited = beat_edit::applyChange(kept.edit, o.change);
  if (auto* why = std::get_if<std::string>(&edited)) {
    err << kCommand << ": \"" << o.name << "\": " << *why << "; nothing was changed\n";
    return kRefused;
  }
  auto change = saveSongEdit(file, o.name, std::get<beat_edit::BeatEdit>(edited));
  if (auto* why = std::get_if<std::string>(&change)) {
    err << kCommand << ": " << *why << "\n";
    return kRefused;
  }
  printChange(o.name, std::get<SongChange>(change), out);
  return 0;
}

int reanalyse(const EditOptions& o, const fs::path& file, std::ostream& out, std::ostream& err) {
  // Looks the song up first, so that a name that cannot be read is refused before the analysis
  // starts; the song read here is not used further.
  if (auto song = readPlayerSong(file, o.name, defaultCataloguePath());
      auto* why = std::get_if<std::string>(&song)) {
    err << kCommand << ": " << *why << "\n";
    return kRefused;
  }
  // Drawn on stderr, so out carries only the result.
  ProgressBar bar(stderr);
  auto analysis = analyseAgain(file, o.name,
                               [&bar](const char* stage, double share) { bar.show(share, stage); });
  // Ends the bar before anything else is printed, on failure as well as on success.
  bar.finish();
  if (auto* why = std::get_if<std::string>(&analysis)) {
    err << kCommand << ": " << *why << "; the song stays as it was\n";
    return kRefused;
  }
  // Reached only with a finished analysis, so a failed one is never saved over the stored map.
  auto change = saveAnalysis(file, o.name, std::get<nlohmann::ordered_json>(analysis));
  if (auto* why = std::get_if<std::string>(&change)) {
    err << kCommand << ": " << *why << "\n";
    return kRefused;
  }
  printChange(o.name, std::get<SongChange>(change), out);
  return 0;
}

}  // namespace

// songsCommand() asks this to route a command here. A new action must be added both here and to
// the choice at the end of songsEditCommand(), which treats everything but edit as reanalyse.
bool isSongsEditCommand(const std::string& command) {
  return command == "edit" || command == "reanalyse";
}

int songsEditCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  EditOptions o;
  bool help = false;
  if (std::string why = parseOptions(args, o, help); !why.empty())
    return refuseArguments(err, kCommand, why);
  if (help) {
    out << kSongsEditUsage;
    return 0;
  }
  if (o.dataDir.empty()) o.dataDir = platform::defaultDataDir();
  // --catalogue alone is enough, as the data folder serves here only to find the player's file.
  if (o.dataDir.empty() && o.catalogue.empty())
    return refuseArguments(err, kCommand, "no home folder is known; pass --data-dir");
  const fs::path file = o.catalogue.empty() ? playerCataloguePath(o.dataDir) : o.catalogue;
  return o.action == "edit" ? edit(o, file, out, err) : reanalyse(o, file, out, err);
}

}  // namespace pulserun
