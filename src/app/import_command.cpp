#include "app/import_command.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/argument_error.h"
#include "app/atomic_file.h"
#include "app/beat_detector.h"
#include "app/command_options.h"
#include "app/game_setup.h"
#include "app/imported_beat_map.h"
#include "app/progress_bar.h"
#include "app/song_catalogue_file.h"
#include "audio/sndfile_clip_reader.h"
#include "beatmap/decoded_audio.h"
#include "beatmap/waveform_plot.h"
#include "catalogue/beat_time_string.h"
#include "catalogue/catalogue_loader.h"
#include "catalogue/player_catalogue.h"
#include "catalogue/song.h"
#include "catalogue/song_name.h"
#include "platform/data_dir.h"

namespace pulserun {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCommand = "pulserun import";

const char* kUsage =
    "usage: pulserun import AUDIO --name NAME [options]\n"
    "\n"
    "Finds the beats of AUDIO (WAV, OGG, FLAC or MP3) and adds it as a song to a catalogue,\n"
    "with a copy of the audio beside the catalogue. Prints the tempo (kept with the song:\n"
    "'pulserun songs list' shows the same), the beat count and a confidence (the share of\n"
    "beats that fall on a sound of their own).\n"
    "  --name NAME        the song's name in the song list (required); one the list already\n"
    "                     shows, a shipped song's or your own, in any case, is refused\n"
    "  --catalogue FILE   the catalogue to add it to (default: your own songs,\n"
    "                     <data folder>/songs/catalogue.json, listed after the shipped songs)\n"
    "  --data-dir DIR     the data folder (default: $XDG_DATA_HOME/pulserun or\n"
    "                     ~/.local/share/pulserun)\n"
    "  --type TYPE        Default (free to play, the default) or Ad (unlocked by a video)\n"
    "  --bpm HINT         the tempo you hear, in BPM: the beats follow it instead of being\n"
    "                     moved into 80-180 BPM\n"
    "  --plot PNG         also draw the waveform with the beats on it, over a time axis\n"
    "                     labelled every ten seconds\n"
    "  --dry-run          print the beat-time string and write nothing\n"
    "\n"
    "A file that is not audio the game can play (or is damaged or cut short), shorter than\n"
    "20 s, silent, or without a steady pulse is refused and nothing is written. The\n"
    "catalogue is replaced in one step (written beside it, then renamed), so it is never\n"
    "left half written.\n"
    "\n"
    "Exit status: 0 imported (or printed); 1 the audio cannot make a beat map, the name is\n"
    "taken, or the catalogue cannot be read or written; 2 the arguments are wrong.\n";

constexpr int kRefused = 1;

struct ImportOptions {
  fs::path audio;
  std::string name;
  fs::path catalogue;
  fs::path dataDir;
  TypeSong type = TypeSong::Default;
  std::optional<double> bpm;
  fs::path plot;
  bool dryRun = false;
};

std::string parseOptions(const std::vector<std::string>& args, ImportOptions& o, bool& help) {
  const std::vector<ValueOption<ImportOptions>> values = {
      {"--name", "the song's name",
       [](const std::string& value, ImportOptions& into) {
         // The list shows no blanks around a name; they would only make it hard to type again.
         into.name = shownSongName(value);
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
         return (value == "Default" || value == "Ad") && parseTypeSongName(value, into.type);
       }},
      {"--bpm", "a tempo in BPM, from 40 to 300",
       [](const std::string& value, ImportOptions& into) {
         double bpm = 0.0;
         if (!parseNumber(value, bpm) || bpm < 40.0 || bpm > 300.0) return false;
         into.bpm = bpm;
         return true;
       }},
      {"--plot", "a PNG file",
       [](const std::string& value, ImportOptions& into) {
         into.plot = value;
         return true;
       }},
  };
  const ArgumentReader<ImportOptions> audio = [](const std::string& argument, ImportOptions& into) {
    if (!into.audio.empty()) return unexpectedArgument(argument);
    into.audio = argument;
    return std::string();
  };
  if (std::string why = parseCommandOptions<ImportOptions>(
          args, values, {{"--dry-run", &ImportOptions::dryRun}}, o, help, audio);
      !why.empty() || help)
    return why;
  if (o.audio.empty()) return "no audio file given";
  if (o.name.empty()) return "--name is required: the song's name in the song list";
  return {};
}

// A file name for the copy of the audio: the song's name in lower case letters and digits
// joined by '_', with the audio's own extension, and a number added while the name is taken.
fs::path copyName(const std::string& name, const fs::path& audio, const fs::path& folder) {
  std::string stem;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      stem += static_cast<char>(std::tolower(u));
    } else if (!stem.empty() && stem.back() != '_') {
      stem += '_';
    }
  }
  while (!stem.empty() && stem.back() == '_') stem.pop_back();
  if (stem.empty()) stem = "song";
  std::string extension = audio.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  fs::path candidate = stem + extension;
  std::error_code ec;
  for (int n = 2; fs::exists(folder / candidate, ec); ++n)
    candidate = stem + "_" + std::to_string(n) + extension;
  return candidate;
}

// Whether the target is the catalogue the game lists after the shipped songs.
bool isPlayersCatalogue(const ImportOptions& o) {
  if (o.dataDir.empty()) return false;
  const fs::path own = playerCataloguePath(o.dataDir);
  std::error_code ec;
  if (fs::equivalent(o.catalogue, own, ec)) return true;
  return fs::weakly_canonical(o.catalogue, ec) == fs::weakly_canonical(own, ec);
}

// Why `o.name` cannot be given: the song list already shows a song that looks the same (the
// same letters in another case, or blanks around them). Empty when the name is free.
std::string nameClash(const ImportOptions& o, const SongCatalogueFile& target) {
  const auto named = [](const nlohmann::ordered_json& song) {
    return "\"" + song["s_Name"].get<std::string>() + "\"";
  };
  const bool players = isPlayersCatalogue(o);
  if (const nlohmann::ordered_json* song = target.findLookingLike(o.name)) {
    return "the song list already has a song named " + named(*song) + " (in " +
           o.catalogue.string() + "); choose another --name, or first remove that song with " +
           "'pulserun songs remove " + named(*song) +
           (players ? "" : " --catalogue " + o.catalogue.string()) + "'";
  }
  if (!players) return {};
  std::string ignored;
  const std::optional<SongCatalogueFile> shipped =
      SongCatalogueFile::open(defaultCataloguePath(), ignored);
  if (const nlohmann::ordered_json* song = shipped ? shipped->findLookingLike(o.name) : nullptr)
    return "the song list already has a song named " + named(*song) +
           " (it comes with the game); choose another --name";
  return {};
}

std::string oneDecimal(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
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
  if (o.catalogue.empty()) {
    if (o.dataDir.empty())
      return refuseArguments(err, kCommand,
                             "no home folder is known; pass --data-dir or --catalogue");
    o.catalogue = playerCataloguePath(o.dataDir);
  }

  // The catalogue is read first, so a bad one or a taken name costs no analysis.
  std::string error;
  std::optional<SongCatalogueFile> catalogue;
  if (!o.dryRun) {
    catalogue = SongCatalogueFile::open(o.catalogue, error);
    if (!catalogue) {
      err << kCommand << ": " << error << "\n";
      return kRefused;
    }
    if (std::string clash = nameClash(o, *catalogue); !clash.empty()) {
      err << kCommand << ": " << clash << "\n";
      return kRefused;
    }
    if (!catalogue->nextProgressKey()) {
      err << kCommand << ": " << o.catalogue.string() << " has no progress key left to give (a "
          << "progressKey or nextProgressKey in it is 2147483647 or more); nothing was written\n";
      return kRefused;
    }
  }

  // The file is opened as the game will open it, so nothing is imported that a run cannot play.
  if (auto clip = audio::readClipHeader(o.audio); auto* why = std::get_if<std::string>(&clip)) {
    err << kCommand << ": " << *why << "; nothing was written\n";
    return kRefused;
  }

  std::string detectorError;
  const beat_detector::Entry* detector = loadBeatDetector(detectorError);
  if (!detector) {
    err << kCommand << ": " << detectorError << "; nothing was written\n";
    return kRefused;
  }

  const auto started = std::chrono::steady_clock::now();
  ProgressBar bar(stderr);
  auto decoded =
      beatmap::decodeAudioFile(o.audio, [&](double s) { bar.show(0.15 * s, "decoding"); });
  if (auto* why = std::get_if<std::string>(&decoded)) {
    bar.finish();
    err << kCommand << ": " << *why << "; nothing was written\n";
    return kRefused;
  }
  const beatmap::DecodedAudio& audio = std::get<beatmap::DecodedAudio>(decoded);
  auto analysed = detector->analyseBeats(
      audio, {o.bpm}, [&](const char* stage, double s) { bar.show(0.15 + 0.85 * s, stage); });
  bar.finish();
  if (auto* why = std::get_if<std::string>(&analysed)) {
    err << kCommand << ": " << o.audio.string() << ": " << *why << "; nothing was written\n";
    return kRefused;
  }
  const beatmap::BeatAnalysis& beats = std::get<beatmap::BeatAnalysis>(analysed);
  const ImportedBeatMap map = makeImportedBeatMap(beats.beats, audio.seconds());
  if (map.kept < kMinimumKeptBeats) {
    err << kCommand << ": " << o.audio.string() << ": only " << map.kept
        << " beats are left for the track, which needs " << kMinimumKeptBeats
        << "; nothing was written\n";
    return kRefused;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  out << o.audio.filename().string() << ": " << oneDecimal(beats.bpm) << " BPM";
  if (beats.fastestBpm - beats.slowestBpm >= 2.0)
    out << " (" << oneDecimal(beats.slowestBpm) << " to " << oneDecimal(beats.fastestBpm) << ")";
  out << ", " << map.beats << " beats (" << map.kept << " kept at distanceBeat "
      << formatBeatTime(map.distanceBeat) << "), confidence "
      << static_cast<int>(std::lround(beats.confidence * 100)) << "%, "
      << oneDecimal(audio.seconds()) << " s of audio analysed in " << oneDecimal(seconds) << " s\n";

  if (!o.plot.empty()) {
    beatmap::PlotOptions plot;
    plot.beats = beats.beats;
    const std::vector<float> kept =
        filterBeatTimes(parseBeatTimes(map.s_TimeBeat), map.distanceBeat);
    std::size_t k = 0;
    for (double t : beats.beats) {
      const bool isKept = k < kept.size() && std::fabs(kept[k] - static_cast<float>(t)) < 1e-4f;
      if (isKept) ++k;
      plot.kept.push_back(isKept);
    }
    if (std::string why = beatmap::writeBeatPlot(audio, plot, o.plot); !why.empty()) {
      err << kCommand << ": " << why << "\n";
      return kRefused;
    }
    out << "the beat map is drawn in " << o.plot.string() << "\n";
  }

  if (o.dryRun) {
    out << map.s_TimeBeat << "\n";
    return 0;
  }

  // The audio first, then the catalogue that names it: a crash between the two leaves only an
  // unlisted copy, never a song without its audio.
  const fs::path copy = copyName(o.name, o.audio, catalogue->folder());
  std::error_code ec;
  fs::create_directories(catalogue->folder().empty() ? "." : catalogue->folder(), ec);
  if (std::string why = copyFileAtomically(o.audio, catalogue->folder() / copy); !why.empty()) {
    err << kCommand << ": " << why << "; nothing was written\n";
    return kRefused;
  }
  nlohmann::ordered_json record = {{"s_Name", o.name},
                                   {"typeSong", typeSongName(o.type)},
                                   {"distanceBeat", std::stod(formatBeatTime(map.distanceBeat))},
                                   {"bpm", std::round(beats.bpm * 10) / 10},
                                   {"s_TimeBeat", map.s_TimeBeat},
                                   {"audio", copy.generic_string()}};
  catalogue->add(std::move(record));
  if (std::string why = catalogue->save(); !why.empty()) {
    fs::remove(catalogue->folder() / copy, ec);
    err << kCommand << ": " << why << "; nothing was written\n";
    return kRefused;
  }
  out << "added \"" << o.name << "\" to " << o.catalogue.string() << " (audio copied to "
      << (catalogue->folder() / copy).string() << ")\n";
  return 0;
}

}  // namespace pulserun
