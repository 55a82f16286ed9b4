#pragma once
// The crash harness of the progress store: a child process writes progress through the game's
// own store in a loop and tells this process after each write has returned; this process kills
// it with SIGKILL at a random moment, then checks the store the way the game will next find it
// (store_check.h). Many times over, on one data folder that every writer carries on.
//
// The kill moments come from the seed; they are printed with it, so a failing run can be looked
// into, though no two runs meet exactly the same instants.

#include <cstdint>
#include <filesystem>
#include <ostream>

namespace reliability {

struct CrashOptions {
  int kills = 50;
  std::uint64_t seed = 1;
  std::filesystem::path dataDir;  // must exist; it is carried on, not emptied
};

struct CrashFigures {
  int kills = 0;
  int whileOpening = 0;      // kills that came before the writer had opened the store
  int heldNext = 0;          // stores already holding the write after the last acknowledged one
  int corrupt = 0;           // stores failing the integrity check, or that the game would not use
  int lost = 0;              // acknowledged values missing or older
  int failedWriters = 0;     // writers that stopped by themselves (a write that failed)
  std::uint64_t writes = 0;  // writes acknowledged
  double seconds = 0.0;

  bool passed() const { return corrupt == 0 && lost == 0 && failedWriters == 0; }
};

// Stops at the first store that fails; one line per kill and a summary line go to `out`.
CrashFigures runCrashTest(const CrashOptions& options, std::ostream& out);

}  // namespace reliability
