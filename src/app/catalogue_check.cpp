/*
 * Loads a song catalogue and reports on each song, as text or as one JSON object. The command
 * reduces its arguments to one file name and a JSON flag, loads the file, and passes the same
 * CatalogueLoad to either the text or the JSON printer. Both read data.songs and reports with the
 * same index, so the two lists must stay in step. The exit status after a successful load comes
 * from passesChecks, whichever form was printed.
 */
#include "app/catalogue_check.h"

#include <cstdint>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/argument_error.h"
#include "app/game_setup.h"
#include "audio/sndfile_clip_reader.h"
#include "catalogue/catalogue_loader.h"

namespace pulserun {
namespace {

constexpr std::string_view kCommand = "pulserun catalogue check";

// Beat times are 32-bit floats; a JSON type whose numbers are floats prints each with the
// shortest digits that read back as the same float ("0.6", not 0.6000000238418579), so the
// output matches the beat map it came from and still round-trips exactly.
using CheckJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;

// Shows FILE as optional only when there is a default path, matching the command, which refuses a
// call without a file when the default is empty.
std::string usage(const std::filesystem::path& defaultCatalogue) {
  std::string text = defaultCatalogue.empty() ? "usage: pulserun catalogue check FILE [--json]\n\n"
                                              : "usage: pulserun catalogue check [FILE] [--json]\n"
                                                "FILE defaults to " +
                                                    defaultCatalogue.string() + "\n\n";
  return text +
         "Loads the song catalogue FILE as the game does and reports each song: whether it is\n"
         "free or locked until a video is watched, its audio and the clip's length, the beats\n"
         "on the track and those the gap filter drops as too close, how many stars start a\n"
         "fever and for how many beats it lasts, and the shortest and longest gap between\n"
         "beats, with every error and warning. A beat at or after the end of the song's audio\n"
         "is an error.\n"
         "\n"
         "  --json   one JSON object {\"ok\": bool, \"songs\": [...]} instead of text, with the\n"
         "           catalogue's and the run's own names (typeSong, BitMusic, totalBeat,\n"
         "           beatGod, beatOnGod, ...)\n"
         "  --help   this text\n"
         "\n"
         "A song without audio is a placeholder: the song list shows it locked and no run\n"
         "plays it. It is no error, but it does not count as playable.\n"
         "\n"
         "Exit status: 0 no song has errors and at least one can be played; 1 some song has\n"
         "errors, or none can be played; 2 the file cannot be read or is not a catalogue, or\n"
         "the arguments are wrong.\n";
}

// A song without audio that passed its checks: the song list shows it locked, and no run
// ever plays it.
bool isPlaceholder(const Song& song) {
  return !song.audio && song.errors.empty();
}

// Any count but 1 takes the "s", so zero reads "0 stars".
std::string plural(std::size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// A gap as a player reads it: to the hundredth of a second.
std::string seconds(float value) {
  // A stream of its own keeps the fixed notation and precision off the caller's stream; 0.456
  // becomes "0.46 s".
  std::ostringstream text;
  text << std::fixed << std::setprecision(2) << value << " s";
  return text.str();
}

void printSong(std::ostream& out, std::size_t index, const Song& song, const SongReport& report) {
  const BeatTimeAnalysis& beats = report.beats;
  // Starts a labelled line and returns the stream so that the caller can chain the value. setw
  // applies to the next item alone, so just the label is padded: with the 4 spaces before it,
  // values line up after 16 characters.
  auto row = [&out](const char* label) -> std::ostream& {
    return out << "    " << std::left << std::setw(12) << label;
  };
  out << "song " << index << "  " << (song.s_Name.empty() ? "(no s_Name)" : song.s_Name) << "\n";
  row("unlock") << (song.typeSong == TypeSong::Ad ? "locked until a video is watched" : "free")
                << "\n";
  // Three cases: a clip was loaded, a clip was refused and an error explains it, or the song has
  // none. std::defaultfloat ends the fixed notation that was set for the clip's length.
  if (song.audio) {
    row("audio") << song.audio->name << " (" << std::fixed << std::setprecision(2)
                 << song.audio->length << " s, " << song.audio->sampleRate << " Hz, "
                 << plural(static_cast<std::size_t>(song.audio->channels), "channel") << ")\n"
                 << std::defaultfloat;
  } else if (report.audioRefused) {
    row("audio") << "not loaded (see the error below)\n";
  } else {
    row("audio") << "none (placeholder)\n";
  }
  row("beats") << beats.bitMusic.size() << " on the track (" << beats.pieces
               << " in the beat map)\n";
  // With a minDistanceBeat the line names that limit; without one, the reason given is that a
  // dropped beat did not come after the one before it.
  row("dropped") << beats.dropped << ", "
                 << (beats.minDistanceBeat
                         ? "closer than " + formatBeatTime(*beats.minDistanceBeat) +
                               " s to the beat before"
                         : std::string("not after the beat before (no usable distanceBeat)"))
                 << "\n";
  row("fever") << "after " << plural(static_cast<std::size_t>(beats.counts.beatGod), "star")
               << ", for " << plural(static_cast<std::size_t>(beats.counts.beatOnGod), "beat")
               << "\n";
  // A gap needs two beats, so with fewer the shortest and longest gap are not printed.
  if (beats.bitMusic.size() >= 2) {
    row("gaps") << seconds(beats.shortestGap) << " to " << seconds(beats.longestGap)
                << " between beats\n";
  } else {
    row("gaps") << "none (fewer than two beats)\n";
  }
  for (const std::string& w : report.warnings) out << "    warning: " << w << "\n";
  for (const std::string& e : song.errors) out << "    error: " << e << "\n";
  // A song that is neither playable nor a placeholder gets no closing line.
  if (song.hasPlayableAudio()) {
    out << "    playable\n";
  } else if (isPlaceholder(song)) {
    out << "    placeholder, no audio (shown locked, never played)\n";
  }
}

void printText(std::ostream& out, const CatalogueLoad& load) {
  for (const std::string& w : load.warnings) out << "warning: " << w << "\n";
  std::size_t placeholders = 0;
  std::size_t withErrors = 0;
  for (std::size_t i = 0; i < load.data.songs.size(); ++i) {
    const Song& song = load.data.songs[i];
    printSong(out, i, song, load.reports[i]);
    // A placeholder has no errors by definition, so no song is counted in both groups. The
    // playable count below comes from the loader, not from this loop.
    if (!song.errors.empty()) {
      ++withErrors;
    } else if (isPlaceholder(song)) {
      ++placeholders;
    }
  }
  const std::size_t playable = load.playableSongs();
  out << plural(load.data.songs.size(), "song") << ": " << playable << " playable, "
      << plural(placeholders, "placeholder") << ", " << withErrors << " with errors\n";
  // Part of the report, so it goes to the same stream as the rest of the text rather than to
  // standard error.
  if (playable == 0) out << "error: no song can be played; the game needs at least one\n";
}

// Starting from an explicit array makes an empty list print as [] instead of null.
CheckJson floats(const std::vector<float>& values) {
  CheckJson array = CheckJson::array();
  for (float v : values) array.push_back(v);
  return array;
}

CheckJson toJson(const CatalogueLoad& load) {
  CheckJson songs = CheckJson::array();
  for (std::size_t i = 0; i < load.data.songs.size(); ++i) {
    const Song& song = load.data.songs[i];
    const BeatTimeAnalysis& beats = load.reports[i].beats;
    CheckJson entry = CheckJson::object();
    entry["index"] = i;
    entry["s_Name"] = song.s_Name;
    entry["typeSong"] = typeSongName(song.typeSong);
    entry["totalBeat"] = beats.counts.totalBeat;
    entry["beatGod"] = beats.counts.beatGod;
    entry["beatOnGod"] = beats.counts.beatOnGod;
    entry["BitMusic"] = floats(beats.bitMusic);
    entry["BitDistance"] = floats(beats.bitDistance);
    entry["dropped"] = beats.dropped;
    if (song.audio) {
      // Tidies the path as text, without looking at the disk: "songs/../a.ogg" becomes "a.ogg".
      entry["audio"] = std::filesystem::path(song.audio->path).lexically_normal().string();
      // Cast to CheckJson's own number type, so the length prints in the same short form as the
      // beat times.
      entry["clipLength"] = static_cast<float>(song.audio->length);
    } else {
      // Null rather than left out, so that every song entry has the same keys.
      entry["audio"] = nullptr;
      entry["clipLength"] = nullptr;
    }
    entry["playable"] = song.hasPlayableAudio();
    entry["placeholder"] = isPlaceholder(song);
    entry["errors"] = song.errors;
    songs.push_back(std::move(entry));
  }
  CheckJson root = CheckJson::object();
  // The same test decides the exit status, so true goes with 0 and false with 1.
  root["ok"] = load.passesChecks();
  root["songs"] = std::move(songs);
  return root;
}

void printJson(std::ostream& out, const CheckJson& root) {
  // Names and messages come from valid JSON, but a cut inside a character must not throw.
  out << root.dump(-1, ' ', false, CheckJson::error_handler_t::replace) << "\n";
}

}  // namespace

// Arguments are handled from left to right and the first --help or refusal ends the command:
// "a.json --help" prints the help, while "--bad --help" is refused.
int catalogueCheckCommand(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err, const std::filesystem::path& defaultCatalogue) {
  bool json = false;
  bool optionsEnded = false;
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      out << usage(defaultCatalogue);
      return 0;
    }
    if (!optionsEnded && arg == "--json") {
      json = true;
    } else if (!optionsEnded && arg == "--") {
      // Every later argument is then a file name, so a file called "--json" can be checked.
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // The size test lets a lone "-" through as a file name.
      return refuseArguments(err, kCommand, unknownOption(arg));
    } else if (!files.empty()) {
      return refuseArguments(err, kCommand,
                             unexpectedArgument(arg) + " after the catalogue file " +
                                 shownArgument(files[0]) + "; give one file");
    } else {
      files.push_back(arg);
    }
  }
  // The default steps in only when no file was named; if it is empty too, the next line refuses
  // the call.
  if (files.empty() && !defaultCatalogue.empty()) files.push_back(defaultCatalogue.string());
  if (files.empty()) return refuseArguments(err, kCommand, "no catalogue file given");

  CatalogueLoad load = loadGameCatalogue(files[0]);
  if (!load.ok) {
    err << "pulserun catalogue check: " << load.error << "\n";
    // A program reading the JSON still gets a whole object when the load fails,
    // {"ok":false,"songs":[]}, while the reason goes to standard error. In text form standard
    // output stays empty.
    if (json) printJson(out, CheckJson{{"ok", false}, {"songs", CheckJson::array()}});
    return 2;
  }
  if (json) {
    printJson(out, toJson(load));
  } else {
    printText(out, load);
  }
  return load.passesChecks() ? 0 : 1;
}

// Supplies the game's own default path; the longer overload takes any path, or an empty one for no
// default.
int catalogueCheckCommand(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err) {
  return catalogueCheckCommand(args, out, err, defaultCataloguePath());
}

}  // namespace pulserun
