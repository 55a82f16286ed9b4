#include "app/sim_command.h"

#include <cmath>
#include <deque>
#include <fstream>
#include <memory>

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
    "  --data-dir DIR     the progress store's folder (default: a fresh store in memory)\n"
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
    "\n"
    "Without --until it stops a second after the first result panel opens, or when the\n"
    "application quits, and prints a JSON summary line.\n";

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

// Returns an error text, empty when the arguments are good.
std::string parseOptions(const std::vector<std::string>& args, SimOptions& o, bool& help) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      return {};
    }
    auto value = [&](std::string& v) -> bool {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    double d = 0;
    if (a == "--scene") {
      if (!value(v) || !parseInt(v, n) || n < 0 || n > 3)
        return "--scene takes a build index, 0 to 3";
      o.scene = static_cast<int>(n);
    } else if (a == "--song") {
      if (!value(v) || !parseInt(v, n) || n < 0) return "--song takes a catalogue index, 0 or more";
      o.song = static_cast<int>(n);
    } else if (a == "--catalogue") {
      if (!value(v)) return "--catalogue needs a file";
      o.catalogue = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (a == "--seed") {
      if (!value(v) || !parseInt(v, n) || n < 0) return "--seed takes a whole number, 0 or more";
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--step") {
      if (!value(v) || !parseNumber(v, d) || d <= 0 || d > 1)
        return "--step takes seconds, more than 0 and at most 1";
      o.step = d;
    } else if (a == "--until") {
      if (!value(v) || !parseNumber(v, d) || d < 0) return "--until takes seconds, 0 or more";
      o.until = d;
    } else if (a == "--hitch") {
      double t = 0, len = 0;
      auto colon = value(v) ? v.find(':') : std::string::npos;
      if (colon == std::string::npos || !parseNumber(v.substr(0, colon), t) ||
          !parseNumber(v.substr(colon + 1), len) || t < 0 || len <= 0)
        return "--hitch takes T:D, a time and a frame length in seconds (e.g. 12.5:0.2)";
      o.hitches.emplace_back(t, len);
    } else if (a == "--autoplay") {
      if (!value(v) || !parseAutoplay(v, o.autoplay))
        return "--autoplay takes none, perfect, good or die";
      o.bot = true;
    } else if (a == "--input") {
      if (!value(v)) return "--input needs a file";
      o.input = v;
    } else if (a == "--events") {
      if (!value(v)) return "--events needs a file, or - for standard output";
      o.events = v;
    } else if (a == "--ads") {
      std::optional<LocalAdMode> mode;
      if (!value(v) || !(mode = parseLocalAdMode(v)))
        return "--ads takes " + std::string(kLocalAdModeChoices);
      o.ads = *mode;
    } else if (a == "--deployment") {
      if (!value(v)) return "--deployment needs a file";
      o.deployment = v;
    } else if (a == "--analytics-log") {
      if (!value(v)) return "--analytics-log needs a file";
      o.analyticsLog = v;
    } else {
      return "unknown argument '" + a + "'";
    }
  }
  return {};
}

}  // namespace

int simCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SimOptions o;
  bool help = false;
  if (std::string why = parseOptions(args, o, help); !why.empty()) {
    err << "pulserun sim: " << why << "\n" << kUsage;
    return 2;
  }
  if (help) {
    out << kUsage;
    return 0;
  }

  if (o.catalogue.empty()) o.catalogue = defaultCataloguePath();
  CatalogueLoad load = loadGameCatalogue(o.catalogue);
  if (!load.ok) {
    err << "pulserun sim: " << load.error << "\n";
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
    err << "pulserun sim: song " << song << " \"" << chosenSong->s_Name << "\" cannot be played: "
        << (chosenSong->errors.empty() ? std::string("it has no audio")
                                       : chosenSong->errors.front())
        << "\n";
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
  return 0;
}

}  // namespace pulserun
