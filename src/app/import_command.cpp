/*
 * Turns the import command's arguments into songs added to a catalogue, and reports what became of
 * each. parseOptions fills one ImportOptions, importCommand settles the data folder and catalogue
 * path in it, and settingsOf hands it on to the song import. A single file goes through importOne,
 * which checks the catalogue before the analysis and can draw or print the beats; anything else
 * goes through importMany, which runs a queue and prints a table. Progress goes to stderr and
 * results to the output stream, so the two can be separated.
 */
#include "app/import_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/argument_error.h"
#include "app/beat_detector.h"
#include "app/command_options.h"
#include "app/import_settings.h"
#include "app/progress_bar.h"
#include "beatmap/waveform_plot.h"
#include "catalogue/beat_time_string.h"
#include "catalogue/player_catalogue.h"
#include "catalogue/song.h"
#include "catalogue/song_name.h"
#include "platform/data_dir.h"
#include "song_import/catalogue_addition.h"
#include "song_import/import_queue.h"
#include "song_import/song_catalogue_file.h"
#include "song_import/song_file_import.h"

namespace pulserun {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCommand = "pulserun import";

const char* kUsage =
    "usage: pulserun import PATH... [options]\n"
    "\n"
    "Finds the beats of your own music and adds each song to a catalogue, with a copy of its\n"
    "audio beside the catalogue. PATH is an audio file (WAV, FLAC, Ogg Vorbis, Opus or MP3) or\n"
    "a folder, walked with its subfolders; several are analysed at once, one per core. A song is\n"
    "named by its title tag, else by its file name, and takes its artist from the tags and its\n"
    "cover from the picture in its tags, else a cover.* or folder.* image beside it. A name the\n"
    "list already shows gets a number: \"Intro (2)\". Files that are not audio, or that were\n"
    "imported before (by their bytes, even renamed or moved), are skipped and listed.\n"
    "At the end a table shows each song added: its name, artist, tempo, beats, length and\n"
    "whether it has a cover.\n"
    "  --catalogue FILE   the catalogue to add to (default: your own songs,\n"
    "                     <data folder>/songs/catalogue.json, listed after the shipped songs)\n"
    "  --data-dir DIR     the data folder (default: $XDG_DATA_HOME/pulserun or\n"
    "                     ~/.local/share/pulserun)\n"
    "  --type TYPE        Default (free to play, the default) or Ad (unlocked by a video)\n"
    "  --jobs N           analyse N songs at once (default: one per core)\n"
    "With one audio file only:\n"
    "  --name NAME        the song's name in the song list instead of its title; one the list\n"
    "                     already shows, a shipped song's or your own, in any case, is refused\n"
    "  --bpm HINT         the tempo you hear, in BPM: the beats follow it instead of being\n"
    "                     moved into 80-180 BPM\n"
    "  --plot PNG         also draw the waveform with the beats on it, over a time axis\n"
    "                     labelled every ten seconds\n"
    "  --dry-run          print the beat-time string and write nothing\n"
    "\n"
    "A file that is damaged or cut short, shorter than 20 s, silent, or without a steady pulse\n"
    "is refused and nothing of it is written. Each song is added as soon as its beats are\n"
    "found, and the catalogue is replaced in one step (written beside it, then renamed), so it\n"
    "is never left half written and stopping part way keeps the songs finished.\n"
    "\n"
    "Exit status: 0 a song was added (or printed), or every song given was imported before;\n"
    "1 nothing could be added (the audio cannot make a beat map, the name is taken, or the\n"
    "catalogue cannot be read or written); 2 the arguments are wrong.\n";

// For arguments that were well formed but led to no song; wrong arguments leave through
// refuseArguments instead.
constexpr int kRefused = 1;

// What the command line asked for. An empty name, plot or bpm means the option was not given. The
// catalogue and dataDir may also be empty after parsing, and importCommand fills them in before
// either import function runs.
struct ImportOptions {
  std::vector<fs::path> paths;
  std::string name;
  fs::path catalogue;
  fs::path dataDir;
  TypeSong type = TypeSong::Default;
  std::optional<double> bpm;
  fs::path plot;
  bool dryRun = false;
  // 0 means --jobs was not given; the option itself accepts nothing below 1.
  long long jobs = 0;
};

// Returns the reason the arguments are refused, or an empty string when they are good or help was
// asked for. Help returns before the checks on paths, so it needs no file.
std::string parseOptions(const std::vector<std::string>& args, ImportOptions& o, bool& help) {
  const std::vector<ValueOption<ImportOptions>> values = {
      {"--name", "the song's name",
       [](const std::string& value, ImportOptions& into) {
         // The list shows no blanks around a name; they would only make it hard to type again.
         into.name = shownSongName(value);
         // A name with nothing left to show is refused, so an empty name further on can only mean
         // that none was given.
         return !into.name.empty();
       }},
      {"--catalogue", "a file",
       [](const std::string& value, ImportOptions& into) {
         into.catalogue = value;
         return true;
       }},
      {"--data-dir", "a folder",
       [](const std::string& value, ImportOptions& into) {
         into.dataDir = value;
         return true;
       }},
      {"--type", "Default or Ad",
       [](const std::string& value, ImportOptions& into) {
         // The two spellings are compared first, so that no other name parseTypeSongName might
         // accept gets through.
         return (value == "Default" || value == "Ad") && parseTypeSongName(value, into.type);
       }},
      {"--bpm", "a tempo in BPM, from 40 to 300",
       [](const std::string& value, ImportOptions& into) {
         double bpm = 0.0;
         // Both ends are accepted, and the option is set only once the value has passed.
         if (!parseNumber(value, bpm) || bpm < 40.0 || bpm > 300.0) return false;
         into.bpm = bpm;
         return true;
       }},
      {"--plot", "a PNG file",
       [](const std::string& value, ImportOptions& into) {
         into.plot = value;
         return true;
       }},
      {"--jobs", "a number of songs from 1 to 256",
       [](const std::string& value, ImportOptions& into) {
         return parseInt(value, into.jobs) && into.jobs >= 1 && into.jobs <= 256;
       }},
  };
  const ArgumentReader<ImportOptions> path = [](const std::string& argument, ImportOptions& into) {
    // Every argument that is not an option is taken as a path; whether it exists is not asked
    // here.
    into.paths.emplace_back(argument);
    return std::string();
  };
  if (std::string why = parseCommandOptions<ImportOptions>(
          args, values, {{"--dry-run", &ImportOptions::dryRun}}, o, help, path);
      !why.empty() || help)
    return why;
  if (o.paths.empty()) return "no audio file or folder given";
  std::error_code ec;
  // With the error code, a path that does not exist gives false instead of throwing, so it counts
  // as one file and is refused later by the import. importCommand repeats this test to choose its
  // route, and the two must agree.
  const bool one = o.paths.size() == 1 && !fs::is_directory(o.paths[0], ec);
  // Only the first option found in this order is named in the refusal. Two files with --bpm and
  // --plot give "--bpm is for one audio file, and 2 paths are given".
  const char* single = !o.name.empty()   ? "--name"
                       : o.bpm           ? "--bpm"
                       : !o.plot.empty() ? "--plot"
                       : o.dryRun        ? "--dry-run"
                                         : nullptr;
  if (single && !one)
    return std::string(single) + " is for one audio file, and " +
           (o.paths.size() == 1 ? "\"" + o.paths[0].string() + "\" is a folder"
                                : std::to_string(o.paths.size()) + " paths are given");
  return {};
}

std::string oneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// "3:07".
std::string minutesAndSeconds(double seconds) {
  // Rounded to whole seconds before the split, so 59.6 becomes 60 and shows as "1:00", not "0:60".
  const long whole = std::lround(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

// The columns a text takes on a terminal: one per character, whatever its UTF-8 bytes.
std::size_t shownWidth(const std::string& text) {
  // Counts the bytes that do not continue a UTF-8 character, which have the form 10xxxxxx. An "é"
  // is two bytes, of which only the first is counted.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string padded(const std::string& text, std::size_t width) {
  // The comparison comes first because the widths are unsigned: a text wider than its column would
  // otherwise wrap to a huge count. Such a text is left whole.
  return text + std::string(width > shownWidth(text) ? width - shownWidth(text) : 0, ' ');
}

// Measures bytes, not characters, which is enough for the plain digits, dots and colons it is
// given.
std::string padLeft(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

using song_import::ImportOutcome;
using Kind = ImportOutcome::Kind;

// The songs added, one row each, then what was skipped and why.
void printOutcomes(const std::vector<ImportOutcome>& outcomes, const fs::path& catalogue,
                   std::ostream& out) {
  // Points into outcomes, which has to stay unchanged while the table is printed.
  std::vector<const ImportOutcome*> added;
  for (const ImportOutcome& o : outcomes)
    if (o.kind == Kind::Added) added.push_back(&o);
  if (added.empty()) {
    out << "no song was added to " << catalogue.string() << "\n";
  } else {
    out << "added " << added.size() << (added.size() == 1 ? " song" : " songs") << " to "
        << catalogue.string() << ":\n";
    // The widths start at the lengths of the headings NAME and ARTIST, so short entries do not
    // push the columns out of line.
    std::size_t nameWidth = 4, artistWidth = 6;
    for (const ImportOutcome* o : added) {
      nameWidth = std::max(nameWidth, shownWidth(o->name));
      artistWidth = std::max(artistWidth, shownWidth(o->artist));
    }
    // The spaces match the rows below: a gap of two, then 5 columns for BPM, 5 for BEATS and 6 for
    // LENGTH.
    out << "  " << padded("NAME", nameWidth) << "  " << padded("ARTIST", artistWidth)
        << "    BPM  BEATS  LENGTH  COVER\n";
    for (const ImportOutcome* o : added)
      out << "  " << padded(o->name, nameWidth) << "  " << padded(o->artist, artistWidth) << "  "
          << padLeft(oneDecimal(o->bpm), 5) << "  " << padLeft(std::to_string(o->beats), 5) << "  "
          << padLeft(minutesAndSeconds(o->seconds), 6) << "  " << (o->hasCover ? "yes" : "no")
          << "\n";
  }
  // The order here is the order of the lists in the report. An outcome of a kind that is neither
  // Added nor in this table would not be shown.
  const struct {
    Kind kind;
    const char* heading;
  } groups[] = {{Kind::AlreadyImported, "already imported"},
                {Kind::NotAudio, "not audio"},
                {Kind::Failed, "could not be added"}};
  for (const auto& group : groups) {
    std::vector<const ImportOutcome*> these;
    for (const ImportOutcome& o : outcomes)
      if (o.kind == group.kind) these.push_back(&o);
    if (these.empty()) continue;
    out << "skipped " << these.size() << ", " << group.heading << ":\n";
    for (const ImportOutcome* o : these) out << "  " << o->why << "\n";
  }
}

// 0 when a song was added or every audio file given was imported before; 1 otherwise.
int exitStatus(const std::vector<ImportOutcome>& outcomes) {
  const auto count = [&](Kind kind) {
    return std::count_if(outcomes.begin(), outcomes.end(),
                         [&](const ImportOutcome& o) { return o.kind == kind; });
  };
  // One added song is enough, even when others failed.
  if (count(Kind::Added) > 0) return 0;
  // Without an added song, one failure makes the status 1. Two songs imported before and a text
  // file give 0; the text file alone gives 1, as does an empty list.
  return count(Kind::Failed) == 0 && count(Kind::AlreadyImported) > 0 ? 0 : kRefused;
}

// Starts from the game's own import settings and replaces what the command line decides. The plot
// and dryRun options are not passed on: importOne acts on them itself.
song_import::ImportSettings settingsOf(const ImportOptions& o) {
  song_import::ImportSettings settings = gameImportSettings();
  settings.catalogue = o.catalogue;
  settings.dataDir = o.dataDir;
  settings.type = o.type;
  settings.bpm = o.bpm;
  settings.name = o.name;
  // The option's range, or the 0 of an absent --jobs, fits an int.
  settings.workers = static_cast<int>(o.jobs);
  return settings;
}

// Several files or folders: one progress bar over all of them, then the table.
int importMany(const ImportOptions& o, std::ostream& out) {
  song_import::ImportQueue queue(settingsOf(o));
  queue.add(o.paths);
  std::vector<ImportOutcome> outcomes;
  {
    // The bar lives only in this block, so it is gone before the table is printed.
    ProgressBar bar(stderr);
    // Looks at the queue ten times a second while the songs are worked on elsewhere; the results
    // are taken only after wait has returned.
    while (queue.busy()) {
      const song_import::ImportProgress progress = queue.progress();
      bar.show(progress.share,
               std::to_string(progress.done) + "/" + std::to_string(progress.total) + " songs");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    queue.wait();
  }
  outcomes = queue.takeFinished();
  // Songs analysed at once can finish in any order. Sorting by source keeps the report the same
  // from one run to the next.
  std::sort(outcomes.begin(), outcomes.end(),
            [](const ImportOutcome& a, const ImportOutcome& b) { return a.source < b.source; });
  printOutcomes(outcomes, o.catalogue, out);
  return exitStatus(outcomes);
}

// The beats of one song told in a line: its tempo, beats and how sure the analysis is.
void printAnalysis(const fs::path& file, const song_import::SongAnalysis& song, double took,
                   std::ostream& out) {
  const beatmap::BeatAnalysis& beats = song.beats;
  out << file.filename().string() << ": " << oneDecimal(beats.bpm) << " BPM";
  // The range is told only when the tempo really moves: 119.5 to 120.5 is left out, 118 to 122 is
  // shown.
  if (beats.fastestBpm - beats.slowestBpm >= 2.0)
    out << " (" << oneDecimal(beats.slowestBpm) << " to " << oneDecimal(beats.fastestBpm) << ")";
  out << ", " << song.map.beats << " beats (" << song.map.kept << " kept at distanceBeat "
      << formatBeatTime(song.map.distanceBeat) << "), confidence "
      << static_cast<int>(std::lround(beats.confidence * 100)) << "%, "
      << oneDecimal(song.audio.seconds()) << " s of audio analysed in " << oneDecimal(took)
      << " s\n";
}

// Returns why the picture could not be made, or an empty string when it was.
std::string drawPlot(const song_import::SongAnalysis& song, const fs::path& png) {
  beatmap::PlotOptions plot;
  plot.beats = song.beats.beats;
  // The kept beats are worked out again from the beat-time string and its distance, so the picture
  // marks what that string yields and not what the analysis first found.
  const std::vector<float> kept =
      filterBeatTimes(parseBeatTimes(song.map.s_TimeBeat), song.map.distanceBeat);
  // Walks both lists together, k being the next kept beat to meet, which needs them in the same
  // order. Beats 1.0, 1.2 and 1.5 with 1.0 and 1.5 kept give true, false, true.
  std::size_t k = 0;
  for (double t : song.beats.beats) {
    // Compared with a tolerance, because the kept times have been through text and float while the
    // analysed ones are doubles.
    const bool isKept = k < kept.size() && std::fabs(kept[k] - static_cast<float>(t)) < 1e-4f;
    if (isKept) ++k;
    plot.kept.push_back(isKept);
  }
  return beatmap::writeBeatPlot(song.audio, plot, png);
}

// One audio file: the analysis told in a line (and drawn, or printed for a dry run), the name
// given checked before any analysis.
int importOne(const ImportOptions& o, std::ostream& out, std::ostream& err) {
  const fs::path& file = o.paths[0];
  // What could refuse the song without hearing it is checked first, so nobody waits for an
  // analysis that cannot be used. A dry run skips this, as it adds nothing to a catalogue.
  if (!o.dryRun) {
    std::string error;
    // Opened here for the checks alone; the import below is given the catalogue's path through its
    // settings, not this object.
    const std::optional<SongCatalogueFile> catalogue = SongCatalogueFile::open(o.catalogue, error);
    if (!catalogue) {
      err << kCommand << ": " << error << "\n";
      return kRefused;
    }
    if (!o.name.empty()) {
      if (std::string clash = song_import::nameClash(settingsOf(o), *catalogue, o.name);
          !clash.empty()) {
        err << kCommand << ": " << clash << "\n";
        return kRefused;
      }
    }
    if (!catalogue->nextProgressKey()) {
      err << kCommand << ": " << o.catalogue.string() << " has no progress key left to give (a "
          << "progressKey or nextProgressKey in it is 2147483647 or more); nothing was written\n";
      return kRefused;
    }
  }
  std::string detectorError;
  // Needed for a dry run as well, since the beats still have to be found. Null comes with its
  // reason in detectorError.
  const beat_detector::Entry* detector = loadBeatDetector(detectorError);
  if (!detector) {
    err << kCommand << ": " << detectorError << "; nothing was written\n";
    return kRefused;
  }

  // Taken after the detector is loaded, so the time printed covers the work on the song and not
  // that loading.
  const auto started = std::chrono::steady_clock::now();
  std::string stopped;  // why the import stopped after the analysis, when it did
  ImportOutcome outcome;
  {
    ProgressBar bar(stderr);
    // Called with the finished analysis; its answer says whether the import goes on to add the
    // song. It returns false after a dry run or a failed drawing.
    const auto analysed = [&](const song_import::SongAnalysis& song) {
      // Ends the bar first, so that the lines printed next do not run into it on a terminal.
      bar.finish();
      printAnalysis(
          file, song,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), out);
      // Comes before the dry-run test, so --plot and --dry-run can be used together.
      if (!o.plot.empty()) {
        if (std::string why = drawPlot(song, o.plot); !why.empty()) {
          // Kept outside the callback, because returning false alone could not tell a failed
          // drawing from a finished dry run.
          stopped = why;
          return false;
        }
        out << "the beat map is drawn in " << o.plot.string() << "\n";
      }
      if (o.dryRun) {
        out << song.map.s_TimeBeat << "\n";
        return false;
      }
      return true;
    };
    // Stays inside the block with the bar, since both callbacks use it by reference.
    outcome = song_import::importSongFile(
        settingsOf(o), file, *detector,
        [&](double share, const char* stage) { bar.show(share, stage); }, {}, {}, analysed);
  }
  // Has to come before the dry-run test below, which could otherwise take a failed drawing for
  // success.
  if (!stopped.empty()) {
    err << kCommand << ": " << stopped << "\n";
    return kRefused;
  }
  // A dry run that went well was stopped by its own callback and comes back as Failed with no
  // reason. A failure that gives a reason, such as a damaged file, falls through to the switch.
  if (o.dryRun && outcome.kind == Kind::Failed && outcome.why.empty()) return 0;
  switch (outcome.kind) {
    case Kind::Added:
      out << "added \"" << outcome.name << "\"";
      if (!outcome.artist.empty()) out << " by " << outcome.artist;
      out << " to " << o.catalogue.string() << (outcome.hasCover ? " with its cover" : "") << "\n";
      return 0;
    case Kind::AlreadyImported:
      out << outcome.why << "; nothing was written\n";
      return 0;
    // Takes both Failed and NotAudio: for a single file each means that no song was added.
    default:
      err << kCommand << ": " << outcome.why << "; nothing was written\n";
      return kRefused;
  }
}

}  // namespace

int importCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ImportOptions o;
  bool help = false;
  if (std::string why = parseOptions(args, o, help); !why.empty())
    return refuseArguments(err, kCommand, why);
  if (help) {
    out << kUsage;
    return 0;
  }
  // The data folder is known even with --catalogue: that may be the player's own catalogue.
  if (o.dataDir.empty()) o.dataDir = platform::defaultDataDir();
  // Only the default catalogue needs a data folder. With --catalogue given, an unknown home folder
  // is no error and dataDir stays empty.
  if (o.catalogue.empty()) {
    if (o.dataDir.empty())
      return refuseArguments(err, kCommand,
                             "no home folder is known; pass --data-dir or --catalogue");
    o.catalogue = playerCataloguePath(o.dataDir);
  }
  std::error_code ec;
  // parseOptions has already refused --name, --bpm, --plot and --dry-run for anything but one
  // file, so importMany does not have to look at them.
  if (o.paths.size() == 1 && !fs::is_directory(o.paths[0], ec)) return importOne(o, out, err);
  return importMany(o, out);
}

}  // namespace pulserun
