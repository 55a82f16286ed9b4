#include "app/sim_command.h"

#include <cmath>
#include <deque>
#include <fstream>
#include <limits>
#include <memory>

#include "app/argument_error.h"
#include "app/bound_handlers.h"
#include "app/game_setup.h"
#include "app/simulation.h"
#include "catalogue/player_prefs_controller.h"
#include "platform/input_script.h"
#include "platform/sqlite_settings_store.h"
#include "services/local_ad_mode.h"

namespace pulserun {

namespace {

const char* kUsage =
    "usage: pulserun sim [options]\n"
    "\n"
    "Runs the game headless, in fixed steps, the same for the same seed and input.\n"
    "  --scene N          the scene to start in: 0 boot (default), 1 song list, 2 run, 3 exit\n"
    "  --song N           the catalogue song to play, stored under \"musicplay\" first\n"
    "  --catalogue FILE   the song catalogue (default: the one the game plays)\n"
    "  --data-dir DIR     the player's folder: its progress store and imported songs\n"
    "                     (default: a fresh store in memory and no imported songs)\n"
    "  --seed S           the random seed (default 1)\n"
    "  --step SECONDS     the frame step (default 1/60)\n"
    "  --until SECONDS    stop at this simulated time (default: at the run's result)\n"
    "  --hitch T:D        one real frame of D seconds at time T (may be repeated)\n"
    "  --autoplay MODE    a bot: none (does not steer), perfect, good or die; every bot taps\n"
    "                     to play as soon as it can (without --autoplay the script taps)\n"
    "  --input FILE       scripted input, JSON lines (see docs/simulator.md)\n"
    "  --events FILE      the event stream, JSON lines ('-' for standard output)\n"
    "  --ads MODE         the local ad network: fill (default), nofill, noreward or slow\n"
    "  --deployment FILE  the deployment settings (ad unit ids, privacy address)\n"
    "  --analytics-log FILE  also write each assembled analytics event there, as JSON lines\n"
    "  --limit SECONDS    for tests and tools: the limit below (default 3600)\n"
    "\n"
    "Without --until it stops a second after the first result panel opens, or when the\n"
    "application quits, and prints a JSON summary line. A run that has neither by 3600 s of\n"
    "simulated time (the limit) stops there, still prints its summary, says so on standard\n"
    "error and fails; --until overrides the limit.\n"
    "\n"
    "Exit status: 0 the simulation ran to its end; 2 a bad request (an option, the catalogue,\n"
    "the input script, a song that cannot be played, a file that cannot be read or written),\n"
    "refused before anything runs; 3 the run stopped unfinished: the limit was reached without a\n"
    "result, or (without --until) the run ended before the input script was played through.\n";

constexpr std::string_view kCommand = "pulserun sim";
// The run stopped before it did what was asked: the limit came first, or the script was left
// unplayed.
constexpr int kNotFinished = 3;

bool parseNumber(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool parseInt(const std::string& text, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// An option and the value it takes: `takes` describes it in messages, `read` stores it and says
// whether it was good.
struct ValueOption {
  std::string_view name;
  std::string_view takes;
  bool (*read)(const std::string& value, SimOptions& o);
};

bool readSeconds(const std::string& v, double& into, bool zeroAllowed, double most) {
  double d = 0;
  if (!parseNumber(v, d) || d < 0 || (d == 0 && !zeroAllowed) || d > most) return false;
  into = d;
  return true;
}

constexpr double kNoMost = std::numeric_limits<double>::max();

// For the options that take a file, a folder or a name as it stands.
template <auto member>
bool assign(const std::string& value, SimOptions& o) {
  o.*member = value;
  return true;
}

const ValueOption kOptions[] = {
    {"--scene", "a build index, 0 to 3",
     [](const std::string& v, SimOptions& o) {
       long long n = 0;
       if (!parseInt(v, n) || n < 0 || n > 3) return false;
       o.scene = static_cast<int>(n);
       return true;
     }},
    {"--song", "a catalogue index, 0 or more",
     [](const std::string& v, SimOptions& o) {
       long long n = 0;
       if (!parseInt(v, n) || n < 0 || n > std::numeric_limits<int>::max()) return false;
       o.song = static_cast<int>(n);
       return true;
     }},
    {"--catalogue", "a file", assign<&SimOptions::catalogue>},
    {"--data-dir", "a folder", assign<&SimOptions::dataDir>},
    {"--seed", "a whole number, 0 or more",
     [](const std::string& v, SimOptions& o) {
       long long n = 0;
       if (!parseInt(v, n) || n < 0) return false;
       o.seed = static_cast<std::uint64_t>(n);
       return true;
     }},
    {"--step", "seconds, more than 0 and at most 1",
     [](const std::string& v, SimOptions& o) { return readSeconds(v, o.step, false, 1.0); }},
    {"--until", "seconds, 0 or more",
     [](const std::string& v, SimOptions& o) {
       double d = 0;
       if (!readSeconds(v, d, true, kNoMost)) return false;
       o.until = d;
       return true;
     }},
    {"--hitch", "T:D, a time and a frame length in seconds (e.g. 12.5:0.2)",
     [](const std::string& v, SimOptions& o) {
       double t = 0, len = 0;
       const auto colon = v.find(':');
       if (colon == std::string::npos || !readSeconds(v.substr(0, colon), t, true, kNoMost) ||
           !readSeconds(v.substr(colon + 1), len, false, kNoMost))
         return false;
       o.hitches.emplace_back(t, len);
       return true;
     }},
    {"--autoplay", "none, perfect, good or die",
     [](const std::string& v, SimOptions& o) {
       if (!parseAutoplay(v, o.autoplay)) return false;
       o.bot = true;
       return true;
     }},
    {"--input", "a file", assign<&SimOptions::input>},
    {"--events", "a file, or - for standard output", assign<&SimOptions::events>},
    {"--ads", kLocalAdModeChoices,
     [](const std::string& v, SimOptions& o) {
       const std::optional<LocalAdMode> mode = parseLocalAdMode(v);
       if (!mode) return false;
       o.ads = *mode;
       return true;
     }},
    {"--deployment", "a file", assign<&SimOptions::deployment>},
    {"--analytics-log", "a file", assign<&SimOptions::analyticsLog>},
    {"--limit", "seconds, more than 0",
     [](const std::string& v, SimOptions& o) { return readSeconds(v, o.limit, false, kNoMost); }},
};

// Returns an error text, empty when the arguments are good.
std::string parseOptions(const std::vector<std::string>& args, SimOptions& o, bool& help) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      return {};
    }
    const ValueOption* option = nullptr;
    for (const ValueOption& candidate : kOptions)
      if (a == candidate.name) option = &candidate;
    if (!option) return a.starts_with("-") ? unknownOption(a) : unexpectedArgument(a);
    // "--step --seed 3" lacks the step rather than stepping by "--seed".
    if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
      return missingValue(a, option->takes);
    const std::string& value = args[++i];
    if (!option->read(value, o)) return badValue(a, option->takes, value);
  }
  return {};
}

// The first scripted click that no control of the game could ever take, as "line N: ...";
// empty when every click names a bound handler. The scenes are built only for a script that
// clicks.
std::string refusedClick(const std::vector<platform::ScriptedAction>& actions,
                         const DataSong& songs) {
  std::optional<BoundHandlers> bound;
  for (const platform::ScriptedAction& a : actions) {
    if (a.kind != platform::ScriptedAction::Kind::Click) continue;
    if (!bound) bound = BoundHandlers::ofGame(songs);
    if (std::string why = bound->clickProblem(a.handler, a.row); !why.empty())
      return "line " + std::to_string(a.line) + ": " + why;
  }
  return {};
}

// Why a song cannot start a run, for the message that refuses it.
std::string whyNotPlayable(const Song& song) {
  if (!song.errors.empty()) return song.errors.front();
  return "it is a placeholder without audio (the song list shows it locked)";
}

}  // namespace

int simCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SimOptions o;
  bool help = false;
  if (std::string why = parseOptions(args, o, help); !why.empty())
    return refuseArguments(err, kCommand, why);
  if (help) {
    out << kUsage;
    return 0;
  }

  if (o.catalogue.empty()) o.catalogue = defaultCataloguePath();
  CatalogueLoad load = loadGameCatalogue(o.catalogue, o.dataDir);
  if (!load.ok) {
    err << "pulserun sim: " << load.error << "\n";
    return 2;
  }
  if (load.playableSongs() == 0) {
    err << "pulserun sim: the catalogue " << o.catalogue.string()
        << " has no song that can be played; 'pulserun catalogue check " << o.catalogue.string()
        << "' says why\n";
    return 2;
  }
  auto songs = std::make_shared<DataSong>(std::move(load.data));
  int count = static_cast<int>(songs->songs.size());

  std::deque<platform::ScriptedAction> script;
  if (!o.input.empty()) {
    std::ifstream in(o.input);
    if (!in) {
      err << "pulserun sim: cannot read the input script '" << o.input.string() << "'\n";
      return 2;
    }
    auto parsed = platform::parseInputScript(in);
    if (!parsed.ok()) {
      err << "pulserun sim: " << o.input.string() << ": " << parsed.error << "\n";
      return 2;
    }
    if (std::string why = refusedClick(parsed.actions, *songs); !why.empty()) {
      err << "pulserun sim: " << o.input.string() << ": " << why << "\n";
      return 2;
    }
    script.assign(parsed.actions.begin(), parsed.actions.end());
  }

  if (o.deployment.empty()) o.deployment = defaultDeploymentPath();
  DeploymentLoad deployment = loadDeploymentSettings(o.deployment);
  if (!deployment.ok) {
    err << "pulserun sim: " << deployment.error << "\n";
    return 2;
  }

  std::unique_ptr<platform::SqliteSettingsStore> sqlite;
  engine::MemorySettingsStore memory;
  engine::SettingsStore* store = &memory;
  if (!o.dataDir.empty()) {
    std::string error;
    sqlite = platform::SqliteSettingsStore::open(
        o.dataDir, [&](const std::string& line) { err << line << "\n"; }, error);
    if (!sqlite) {
      err << "pulserun sim: " << error << "\n";
      return 2;
    }
    store = sqlite.get();
  }

  // The boot scene picks the first run's song itself; elsewhere the run plays the stored one.
  int song = o.song.value_or(store->getInt(prefs_key::kMusicPlay));
  const bool songMatters = o.song || o.scene == 2;
  if (songMatters && (song < 0 || song >= count)) {
    err << "pulserun sim: song " << song << " is not in the catalogue " << o.catalogue.string()
        << " (it has " << count << " songs, 0 to " << count - 1 << ")\n";
    return 2;
  }
  const Song* chosenSong =
      song >= 0 && song < count ? &songs->songs[static_cast<std::size_t>(song)] : nullptr;
  if (songMatters && chosenSong && !chosenSong->hasPlayableAudio()) {
    err << "pulserun sim: song " << song << " \"" << chosenSong->s_Name
        << "\" cannot be played: " << whyNotPlayable(*chosenSong) << "\n";
    return 2;
  }

  std::ofstream eventsFile;
  std::ostream* events = nullptr;
  if (o.events == "-") {
    events = &out;
  } else if (!o.events.empty()) {
    eventsFile.open(o.events);
    if (!eventsFile) {
      err << "pulserun sim: cannot write the event stream to '" << o.events << "'\n";
      return 2;
    }
    events = &eventsFile;
  }

  std::ofstream analyticsFile;
  if (!o.analyticsLog.empty()) {
    analyticsFile.open(o.analyticsLog);
    if (!analyticsFile) {
      err << "pulserun sim: cannot write the analytics log to '" << o.analyticsLog.string()
          << "'\n";
      return 2;
    }
  }

  Simulation sim(o, events);
  SimResult r = sim.run(songs, store, std::move(script), std::move(deployment.settings),
                        analyticsFile.is_open() ? &analyticsFile : nullptr);
  out << r.summary.dump() << "\n";
  if (r.reachedLimit) {
    err << "pulserun sim: stopped at the limit of " << o.limit
        << " s of simulated time without a result; pass --until to run longer\n";
    if (r.unplayedLine)
      err << "pulserun sim: " << o.input.string() << ": line " << *r.unplayedLine
          << " was still waiting for its moment or its control\n";
    return kNotFinished;
  }
  // With --until the script may well run past the end; without it every line should have played.
  if (r.unplayedLine && !o.until) {
    err << "pulserun sim: " << o.input.string() << ": the run ended before line " << *r.unplayedLine
        << " was played\n";
    return kNotFinished;
  }
  return 0;
}

}  // namespace pulserun
