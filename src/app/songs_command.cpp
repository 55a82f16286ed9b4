/*
 * Parses the arguments of the songs command and runs one of its actions. songsCommand() first
 * passes edit and reanalyse on to songsEditCommand(); for list and remove, parseOptions() fills a
 * SongsOptions, the data folder gets its default, and listSongs() or removeSong() does the work.
 * Listing joins each loaded song with its load report into JSON rows, from which both the JSON
 * output and the table are made. Warnings and refusals go to err, results to out.
 */
#include "app/songs_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <set>

#include <nlohmann/json.hpp>

#include "app/argument_error.h"
#include "app/command_options.h"
#include "app/game_setup.h"
#include "app/player_song_edits.h"
#include "app/songs_edit_command.h"
#include "beatmap/map_tempo.h"
#include "beatmap/tempo_octave.h"
#include "catalogue/beat_time_string.h"
#include "catalogue/player_catalogue.h"
#include "platform/data_dir.h"

namespace pulserun {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCommand = "pulserun songs";

const char* kUsage =
    "usage: pulserun songs list [--catalogue FILE] [--data-dir DIR] [--json]\n"
    "       pulserun songs remove NAME [--data-dir DIR | --catalogue FILE]\n"
    "\n"
    "list    every song in the order the song list shows them: the shipped songs, then\n"
    "        your own (imported with 'pulserun import'), with the tempo of the music (as\n"
    "        the catalogue gives it, else read from the beat map), the beats (on the track /\n"
    "        in the beat map) and its state: free, locked (video) until a video is watched,\n"
    "        locked (no audio yet), or cannot be played (the reasons follow the list)\n"
    "remove  takes your imported song NAME out of your catalogue, in one step (written\n"
    "        beside it, then renamed), and deletes its audio copy\n"
    "  --catalogue FILE  list: instead of the shipped catalogue; remove: the catalogue to\n"
    "                    take the song from (default: your own)\n"
    "  --data-dir DIR    your data folder (default: $XDG_DATA_HOME/pulserun or\n"
    "                    ~/.local/share/pulserun)\n"
    "  --json            list as one JSON array: each song's index, name (and title),\n"
    "                    artist, from, bpm, beats, written, seconds (the audio's length),\n"
    "                    cover (true or false), typeSong, state and errors\n"
    "\n"
    "Exit status: 0 done; 1 no such imported song, or a catalogue that cannot be read or\n"
    "written; 2 the arguments are wrong.\n";

constexpr int kRefused = 1;

struct SongsOptions {
  std::string action, name;
  fs::path catalogue, dataDir;
  bool json = false;
};

// Returns the reason the arguments are refused, or an empty string. A request for help returns
// before the checks for missing words, so it needs no command, and the caller must test help
// before it uses the options.
std::string parseOptions(const std::vector<std::string>& args, SongsOptions& o, bool& help) {
  const std::vector<ValueOption<SongsOptions>> values = {
      {"--catalogue", "a file",
       [](const std::string& value, SongsOptions& into) {
         into.catalogue = value;
         return true;
       }},
      {"--data-dir", "a folder",
       [](const std::string& value, SongsOptions& into) {
         into.dataDir = value;
         return true;
       }},
  };
  // The command first, then the name of the song it removes.
  const ArgumentReader<SongsOptions> words = [](const std::string& argument, SongsOptions& into) {
    // Called for each word that is not an option: the first must be a command, and a second is
    // taken only after remove, so "list Foo" is refused as unexpected.
    if (into.action.empty()) {
      if (argument != "list" && argument != "remove")
        return "unknown command " + shownArgument(argument) +
               "; the commands are list, remove, edit and reanalyse";
      into.action = argument;
    } else if (into.action == "remove" && into.name.empty()) {
      into.name = argument;
    } else {
      return unexpectedArgument(argument);
    }
    return std::string();
  };
  if (std::string why = parseCommandOptions<SongsOptions>(
          args, values, {{"--json", &SongsOptions::json}}, o, help, words);
      !why.empty() || help)
    return why;
  if (o.action.empty())
    return "no command given; the commands are list, remove, edit and reanalyse";
  if (o.action == "remove" && o.name.empty()) return "remove needs the NAME of the song";
  // Checked after the whole line is read, since --json may stand before the command.
  if (o.action == "remove" && o.json) return "--json is for list";
  return {};
}

std::string oneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// The tempo of the music: what the catalogue says (the synthesizer or the import wrote it), else
// read from the map. An imported map holds every beat; a shipped one chosen notes on the grid.
double songTempo(const Song& song, const std::vector<double>& times) {
  if (song.bpm > 0) return song.bpm;
  // A progress key of 0 or more marks an imported song; listSongs() uses the same test for its
  // "from" column.
  return song.progressKey >= 0 ? beatmap::medianBpm(times) : beatmap::estimateMapTempo(times);
}

// What the song list shows of the song, in a player's words.
std::string stateWords(const Song& song) {
  // The order matters: a song with errors is reported as unplayable even if it also lacks audio or
  // waits for a video.
  if (!song.errors.empty()) return "cannot be played";
  if (!song.audio) return "locked (no audio yet)";
  return song.typeSong == TypeSong::Ad ? "locked (video)" : "free";
}

// Fails only when the load does; a song that cannot be played is still a row, and the status stays
// 0. Here --catalogue replaces only the shipped file, and the data folder is passed along either
// way.
int listSongs(const SongsOptions& o, std::ostream& out, std::ostream& err) {
  const fs::path shipped = o.catalogue.empty() ? defaultCataloguePath() : o.catalogue;
  const CatalogueLoad load = loadGameCatalogue(shipped, o.dataDir);
  if (!load.ok) {
    err << kCommand << ": " << load.error << "\n";
    return kRefused;
  }
  for (const std::string& w : load.warnings) err << kCommand << ": " << w << "\n";
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < load.data.songs.size(); ++i) {
    const Song& song = load.data.songs[i];
    const bool imported = song.progressKey >= 0;
    std::vector<double> times;
    for (float t : parseBeatTimes(song.s_TimeBeat)) times.push_back(t);
    // bpm is rounded to one decimal and seconds to three: 127.96 becomes 1279.6, then 1280, then
    // 128. A song without audio gets 0 seconds. The report is found by index, so the reports must
    // run parallel to the songs.
    rows.push_back({{"index", i},
                    {"name", song.s_Name},
                    {"title", song.s_Name},
                    {"artist", song.artist},
                    {"from", imported ? "imported" : "shipped"},
                    {"bpm", std::round(songTempo(song, times) * 10) / 10},
                    {"beats", load.reports[i].beats.bitMusic.size()},
                    {"written", times.size()},
                    {"seconds", song.audio ? std::round(song.audio->length * 1000) / 1000 : 0.0},
                    {"cover", !song.cover.empty()},
                    {"typeSong", typeSongName(song.typeSong)},
                    {"state", stateWords(song)},
                    {"errors", song.errors}});
  }
  // The errors are already in each row, so the JSON form ends here without repeating them on err.
  if (o.json) {
    out << rows.dump() << "\n";
    return 0;
  }
  // Starts at the length of the heading "name"; with a longest name of 11 the column is 13 wide,
  // two of them for the gap.
  std::size_t width = 4;
  for (const auto& r : rows) width = std::max(width, r["name"].get<std::string>().size());
  out << std::left << std::setw(4) << "#" << std::setw(static_cast<int>(width) + 2) << "name"
      << std::setw(10) << "from" << std::setw(8) << "BPM" << std::setw(12) << "beats"
      << "state\n";
  for (const auto& r : rows) {
    // Joined into one string first, because setw pads only the next item written.
    const std::string beats = std::to_string(r["beats"].get<std::size_t>()) + "/" +
                              std::to_string(r["written"].get<std::size_t>());
    out << std::left << std::setw(4) << r["index"].get<std::size_t>()
        << std::setw(static_cast<int>(width) + 2) << r["name"].get<std::string>() << std::setw(10)
        << r["from"].get<std::string>() << std::setw(8) << oneDecimal(r["bpm"].get<double>())
        << std::setw(12) << beats << r["state"].get<std::string>()
        << (r["errors"].empty() ? "" : " (see below)") << "\n";
  }
  // Comes after the table so that the reasons do not break up its rows, which point here with
  // "(see below)".
  for (const Song& song : load.data.songs)
    for (const std::string& e : song.errors) err << kCommand << ": " << e << "\n";
  return 0;
}

// Unlike in list, --catalogue names the file to change, in place of the player's own.
// removePlayerSong() returns its reason for refusing, empty when the song is gone.
int removeSong(const SongsOptions& o, std::ostream& out, std::ostream& err) {
  const fs::path file = o.catalogue.empty() ? playerCataloguePath(o.dataDir) : o.catalogue;
  if (std::string why = removePlayerSong(file, o.name, out); !why.empty()) {
    err << kCommand << ": " << why << "\n";
    return kRefused;
  }
  return 0;
}

}  // namespace

int songsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Tested before parsing, because these two take options that parseOptions() here does not know;
  // they must be the first argument.
  if (!args.empty() && isSongsEditCommand(args.front())) return songsEditCommand(args, out, err);
  SongsOptions o;
  bool help = false;
  if (std::string why = parseOptions(args, o, help); !why.empty())
    return refuseArguments(err, kCommand, why);
  if (help) {
    out << kUsage << "\n" << kSongsEditUsage;
    return 0;
  }
  if (o.dataDir.empty()) o.dataDir = platform::defaultDataDir();
  // Only remove has to find the player's own file, so list goes on even when no data folder is
  // known.
  if (o.dataDir.empty() && o.action == "remove" && o.catalogue.empty())
    return refuseArguments(err, kCommand, "no home folder is known; pass --data-dir");
  return o.action == "list" ? listSongs(o, out, err) : removeSong(o, out, err);
}

}  // namespace pulserun
