/*
 * Plays many simulated games one after another in a single process and measures whether its memory
 * keeps growing. runSoak loads the catalogue and the deployment settings once and picks a memory
 * or SQLite store, which all runs then share. One generator draws the scene, song, bot, ads and
 * seed of each run, so the same seed and catalogue give the same list of runs. Each Simulation is
 * destroyed before memory is read. Readings after the baseline run and at the end are compared,
 * and resident memory alone decides the verdict; the heap figures are only printed.
 */
#include "reliability/soak.h"

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/simulation.h"
#include "engine/settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "services/deployment_settings.h"

// The sanitizer's own count of heap bytes in use, when the program is built with one.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace reliability {

namespace {

using Clock = std::chrono::steady_clock;

// Takes the event stream and throws it away, so each run still writes every event as a real
// `pulserun sim` would.
class DiscardingBuffer : public std::streambuf {
 protected:
  // Returning eof would tell the stream that the write failed, so a call with eof itself answers 0
  // instead.
  int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
  // Claims all n characters as written. A smaller count would set the stream's bad bit, and later
  // events would no longer be formatted, making the runs lighter than real ones.
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The weak symbol has a null address unless a sanitizer runtime provides it. It is asked first
// because a sanitizer replaces malloc, and mallinfo2 would then not see its allocations.
std::int64_t heapBytes() {
  if (__sanitizer_get_current_allocated_bytes)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
  return static_cast<std::int64_t>(mallinfo2().uordblks);
}

std::string megabytes(std::int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// Only the plus has to be added, as the number formatting writes the minus itself: 1572864 gives
// "+1.50 MB" and -524288 gives "-0.50 MB".
std::string signedMegabytes(std::int64_t bytes) {
  return (bytes >= 0 ? "+" : "") + megabytes(bytes);
}

// Runs pick from this table and the next by index, so reordering or extending either changes what
// a given seed plays.
constexpr std::array kBots = {pulserun::Autoplay::Perfect, pulserun::Autoplay::Good,
                              pulserun::Autoplay::Die, pulserun::Autoplay::None};
constexpr std::array kAds = {LocalAdMode::Fill, LocalAdMode::NoFill, LocalAdMode::NoReward,
                             LocalAdMode::Slow};

}  // namespace

// The first two fields of statm are the total and the resident size in pages, hence the
// multiplication: 25600 pages of 4096 bytes are 100 MB. Returns 0 when the file cannot be read.
std::int64_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
}

// Returns early with zero runs when the catalogue, the settings or the store cannot be loaded; the
// reason goes to `out`.
SoakFigures runSoak(const SoakOptions& o, std::ostream& out) {
  SoakFigures f;
  CatalogueLoad catalogue = pulserun::loadGameCatalogue(pulserun::defaultCataloguePath());
  DeploymentLoad deployment = loadDeploymentSettings(pulserun::defaultDeploymentPath());
  if (!catalogue.ok || !deployment.ok) {
    out << "soak: " << (catalogue.ok ? deployment.error : catalogue.error) << "\n";
    return f;
  }
  auto songs = std::make_shared<DataSong>(std::move(catalogue.data));
  // Any playable song can be played from the run scene; from the boot scene or the song list
  // the bot taps play on the stored song, which must not be one still locked behind a video.
  std::vector<int> playable, open;
  for (std::size_t i = 0; i < songs->songs.size(); ++i) {
    if (!songs->songs[i].hasPlayableAudio()) continue;
    playable.push_back(static_cast<int>(i));
    if (songs->songs[i].typeSong == TypeSong::Default) open.push_back(static_cast<int>(i));
  }

  engine::MemorySettingsStore memory;
  std::unique_ptr<platform::SqliteSettingsStore> sqlite;
  // Points at one of the two stores above. Both are declared outside the loop, so they outlive
  // every Simulation that uses them, and progress carries over from run to run.
  engine::SettingsStore* store = &memory;
  if (!o.dataDir.empty()) {
    std::string error;
    // A notice from the store is only logged and the soak goes on; only a failed open ends it.
    sqlite = platform::SqliteSettingsStore::open(
        o.dataDir, [&out](const std::string& line) { out << "soak: " << line << "\n"; }, error);
    if (!sqlite) {
      out << "soak: " << error << "\n";
      return f;
    }
    store = sqlite.get();
  }

  DiscardingBuffer discard;
  std::ostream events(&discard);
  std::mt19937_64 draw(o.seed);
  const auto started = Clock::now();
  for (int run = 1; run <= o.runs; ++run) {
    pulserun::SimOptions s;
    // The draws from here to the seed must keep their order and number, or an old seed would no
    // longer repeat its runs.
    s.scene = static_cast<int>(draw() % 3);
    const std::vector<int>& pool = s.scene == 2 ? playable : open;
    s.song = pool[draw() % pool.size()];
    s.autoplay = kBots[draw() % kBots.size()];
    s.bot = true;
    s.ads = kAds[draw() % kAds.size()];
    s.seed = draw() % 1000000;
    s.limit = o.limitSeconds;

    const auto runStarted = Clock::now();
    pulserun::SimResult r;
    {
      // The inner scope destroys the simulation before the memory readings below, so they show
      // what a finished run leaves behind and not what a live one uses.
      pulserun::Simulation sim(s, &events);
      r = sim.run(songs, store, {}, deployment.settings);
    }
    // The session's observer went with it.
    store->setWriteObserver({});
    const double runSeconds = std::chrono::duration<double>(Clock::now() - runStarted).count();

    const std::string result = r.summary.value("result", "");
    const double simulated = r.summary.value("seconds", 0.0);
    // A run counts as ended only with a known result and without reaching the time limit. A
    // summary with no result falls back to an empty text and is counted as unfinished.
    const bool ended = !r.reachedLimit && (result == "win" || result == "dead");
    f.runs = run;
    f.wins += result == "win";
    f.gameOvers += result == "dead";
    f.unfinished += !ended;
    f.simulatedSeconds += simulated;
    const std::int64_t rss = residentBytes();
    // The baseline is taken after some runs rather than at the start, so that what is loaded or
    // cached once does not count as growth.
    if (run == o.baselineRun) {
      f.rssBaseline = rss;
      f.heapBaseline = heapBytes();
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "run %d: scene %d, song %d, bot %s, ads %s, seed %llu: %s, score %d, %.1f s "
                  "simulated in %.2f s; resident %s\n",
                  run, s.scene, *s.song, pulserun::autoplayName(s.autoplay), localAdModeName(s.ads),
                  static_cast<unsigned long long>(s.seed),
                  ended ? result.c_str() : ("UNFINISHED (" + result + ")").c_str(),
                  r.summary.value("score", 0), simulated, runSeconds, megabytes(rss).c_str());
    // Flushed after each run, so the finished runs stay visible if a later one hangs or crashes.
    out << line << std::flush;
  }
  f.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  f.rssEnd = residentBytes();
  f.heapEnd = heapBytes();

  out << "soak: " << f.runs << " runs (" << f.wins << " won, " << f.gameOvers << " game over, "
      << f.unfinished << " unfinished), " << f.seconds << " s, "
      << (f.runs ? 1000.0 * f.seconds / f.runs : 0.0) << " ms a run, "
      << f.simulatedSeconds / 3600.0 << " h of play simulated; seed " << o.seed << "\n";
  // At least one run must follow the baseline. With as many runs as baselineRun, both readings
  // would come from the same moment and show no growth whatever the game did.
  if (f.runs >= o.baselineRun && o.runs > o.baselineRun) {
    f.memoryChecked = true;
    // May be negative when memory was given back, which passes. With a limit of 5 MB, going from
    // 80 MB to 83 MB is growth of 3 MB and counts as held.
    const std::int64_t growth = f.rssEnd - f.rssBaseline;
    f.memoryHeld = static_cast<double>(growth) <= o.maxGrowthBytes;
    out << "soak: resident memory after run " << o.baselineRun << " " << megabytes(f.rssBaseline)
        << ", at the end " << megabytes(f.rssEnd) << ": " << signedMegabytes(growth) << " (at most "
        << megabytes(static_cast<std::int64_t>(o.maxGrowthBytes)) << "), "
        << (f.memoryHeld ? "held" : "GREW TOO MUCH") << "; heap in use "
        << megabytes(f.heapBaseline) << " then " << megabytes(f.heapEnd) << " ("
        << signedMegabytes(f.heapEnd - f.heapBaseline) << ")\n";
  } else {
    out << "soak: too few runs to measure the memory's growth (needs more than " << o.baselineRun
        << ")\n";
  }
  return f;
}

}  // namespace reliability
