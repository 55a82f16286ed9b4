#include "reliability/crash_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/world.h"
#include "platform/sqlite_settings_store.h"
#include "reliability/progress_script.h"
#include "reliability/store_check.h"

namespace reliability {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint64_t kReady = UINT64_MAX;
constexpr const char* kDatabase = platform::SqliteSettingsStore::kDatabaseFileName;

bool send(int fd, std::uint64_t message) {
  // Eight bytes are less than PIPE_BUF, so each message arrives whole.
  return ::write(fd, &message, sizeof message) == static_cast<ssize_t>(sizeof message);
}

// The writer, in the forked child: opens the store as the game does and writes step after step
// from `from` until it is killed. It never returns, and leaves by _exit on every error, so none
// of the parent's exit work runs twice.
[[noreturn]] void writer(const fs::path& dir, std::uint64_t seed, std::uint64_t from, int out) {
  engine::World world;
  std::string error;
  // Any notice means the store was moved aside or a write failed: never acknowledge that.
  auto store = platform::SqliteSettingsStore::open(
      dir,
      [](const std::string& line) {
        std::fprintf(stderr, "crash writer: %s\n", line.c_str());
        _exit(3);
      },
      error);
  if (!store) {
    std::fprintf(stderr, "crash writer: %s\n", error.c_str());
    _exit(4);
  }
  world.setSettings(*store);
  if (!send(out, kReady)) _exit(5);
  for (std::uint64_t step = from;; ++step) {
    applyProgressWrite(progressWriteAt(seed, step));
    if (!send(out, step + 1)) _exit(5);
  }
}

struct Child {
  pid_t pid = -1;
  int in = -1;
};

Child spawn(const fs::path& dir, std::uint64_t seed, std::uint64_t from, std::ostream& out) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  out.flush();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    writer(dir, seed, from, fds[1]);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

// Reads whole messages until `deadline` or until `done` says so, or with neither until the pipe
// closes; false once it is closed.
bool readUntil(int fd, const Clock::time_point* deadline, std::string& buffer,
               const std::function<void(std::uint64_t)>& message,
               const std::function<bool()>& done = {}) {
  while (!done || !done()) {
    int timeoutMs = -1;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::microseconds>(*deadline - Clock::now()).count();
      if (left <= 0) return true;
      timeoutMs = static_cast<int>((left + 999) / 1000);
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) == 0) continue;
    char chunk[4096];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    while (buffer.size() >= sizeof(std::uint64_t)) {
      std::uint64_t m;
      std::memcpy(&m, buffer.data(), sizeof m);
      buffer.erase(0, sizeof m);
      message(m);
    }
  }
  return true;
}

Clock::duration milliseconds(double ms) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string format(const char* pattern, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, pattern, values...);
  return line;
}

}  // namespace

CrashFigures runCrashTest(const CrashOptions& o, std::ostream& out) {
  CrashFigures f;
  // The store as the acknowledged writes leave it, kept by the same facade in memory.
  engine::World world;
  engine::MemorySettingsStore model;
  world.setSettings(model);
  std::uint64_t acknowledged = 0;  // steps the model has applied

  std::mt19937_64 moments(o.seed);
  const auto started = Clock::now();
  for (int kill = 1; kill <= o.kills; ++kill) {
    // One kill in ten is drawn from the writer's start, so it may land while it opens the store
    // and recovers the last writer's log; the rest while it writes, a few after a long stretch
    // of writes, far enough for the log to be checkpointed.
    const bool fromStart = moments() % 10 == 0;
    const bool longStretch = !fromStart && moments() % 10 == 0;
    const double spanMs = fromStart ? 12.0 : longStretch ? 400.0 : 25.0;
    const double delayMs = std::uniform_real_distribution<double>(0.0, spanMs)(moments);

    const std::uint64_t from = acknowledged;
    std::uint64_t lastAck = from;
    bool ready = false;
    Clock::time_point openedAt;
    auto onMessage = [&](std::uint64_t m) {
      if (m == kReady) {
        ready = true;
        openedAt = Clock::now();
      } else {
        lastAck = m;
      }
    };
    std::string buffer;
    const auto spawned = Clock::now();
    Child child = spawn(o.dataDir, o.seed, from, out);
    if (child.pid < 0) {
      out << "kill " << kill << ": cannot start the writer: " << std::strerror(errno) << "\n";
      ++f.failedWriters;
      break;
    }
    bool open = true;
    Clock::time_point killAt = spawned + milliseconds(delayMs);
    if (!fromStart) {
      const Clock::time_point giveUp = spawned + std::chrono::seconds(60);
      open = readUntil(child.in, &giveUp, buffer, onMessage, [&] { return ready; });
      killAt = Clock::now() + milliseconds(delayMs);
    }
    if (open) readUntil(child.in, &killAt, buffer, onMessage);
    const auto killedAt = Clock::now();
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    readUntil(child.in, nullptr, buffer, onMessage);  // what it said before it died
    ::close(child.in);
    const bool wasOpening = !ready;
    f.kills = kill;
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      ++f.failedWriters;
      out << "kill " << kill << ": the writer stopped by itself (exit status "
          << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ") before it was killed\n";
      break;
    }

    for (std::uint64_t s = acknowledged; s < lastAck; ++s)
      applyProgressWrite(progressWriteAt(o.seed, s));
    acknowledged = lastAck;
    const std::vector<engine::SettingEntry> expected = model.entries();
    engine::MemorySettingsStore afterNext = model;
    world.setSettings(afterNext);
    applyProgressWrite(progressWriteAt(o.seed, acknowledged));
    world.setSettings(model);

    // The check works on a copy, so the next writer finds the files exactly as the killed one
    // left them (its log not yet recovered or checkpointed), as the game does after a crash.
    const fs::path copy = o.dataDir / "after-kill";
    std::error_code ec;
    fs::remove_all(copy, ec);
    fs::create_directories(copy, ec);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const fs::path file = o.dataDir / (std::string(kDatabase) + suffix);
      if (fs::exists(file, ec)) fs::copy_file(file, copy / file.filename(), ec);
      if (ec) {
        out << "kill " << kill << ": cannot copy " << file << ": " << ec.message() << "\n";
        ++f.failedWriters;
        return f;
      }
    }
    const StoreCheck check = checkStore(copy, expected, afterNext.entries());
    f.writes += lastAck - from;
    f.whileOpening += wasOpening;
    f.heldNext += check.holdsNext;
    const char* verdict = check.corrupt          ? "CORRUPT"
                          : check.lostValues > 0 ? "LOST VALUES"
                          : check.holdsNext      ? "ok, and it holds the next write too"
                                                 : "ok";
    out << format(
        "kill %d: at %.2f ms (drawn %.2f ms after its %s), %s, %llu writes "
        "acknowledged, store %s\n",
        kill, msBetween(spawned, killedAt), delayMs, fromStart ? "start" : "open",
        wasOpening            ? "while opening"
        : openedAt > killedAt ? "just after opening"
                              : format("opened at %.2f ms", msBetween(spawned, openedAt)).c_str(),
        static_cast<unsigned long long>(lastAck - from), verdict);
    if (check.corrupt || check.lostValues > 0) {
      f.corrupt += check.corrupt;
      f.lost += check.lostValues;
      out << "kill " << kill << ": " << check.problem << " (after step " << acknowledged
          << (acknowledged ? ": " + describe(progressWriteAt(o.seed, acknowledged - 1)) : "")
          << ")\n";
      break;
    }
  }
  f.seconds = msBetween(started, Clock::now()) / 1000.0;
  out << format(
      "crash test: %d kills (%d while opening), %d corrupt, %d lost, %llu writes "
      "acknowledged, %d stores already holding the next write; %.1f s, %.1f ms a kill; "
      "seed %llu\n",
      f.kills, f.whileOpening, f.corrupt, f.lost, static_cast<unsigned long long>(f.writes),
      f.heldNext, f.seconds, f.kills ? 1000.0 * f.seconds / f.kills : 0.0,
      static_cast<unsigned long long>(o.seed));
  return f;
}

}  // namespace reliability
