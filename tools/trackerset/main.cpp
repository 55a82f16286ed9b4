// trackerset: the real labelled set for beat import, from tracker modules that Debian's game data
// packages ship (see docs/import.md).
//   trackerset realset MODULES OUTDIR [--jobs N]
//   trackerset inspect MODULE...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "songgen/parallel.h"
#include "trackerset/beat_labels.h"
#include "trackerset/module_walk.h"
#include "trackerset/real_set.h"

namespace fs = std::filesystem;
using namespace trackerset;

namespace {

const char* kUsage =
    "usage: trackerset realset MODULES OUTDIR [--jobs N]\n"
    "       trackerset inspect MODULE...\n"
    "\n"
    "realset  renders every module that MODULES (tools/trackerset/modules.json) lists and\n"
    "         that is installed to OUTDIR/<name>.wav, its true beats to OUTDIR/<name>.json;\n"
    "         names the packages to install for the rest\n"
    "inspect  prints what a module's rows say of its beat: length, rows per beat, tempo\n"
    "         range, the share of it whose beat cannot be trusted\n";

// Exits with 1 when the list cannot be loaded or any module reports an error. Packages that are
// not installed are only named on stdout and leave the status at 0, so a partly equipped machine
// still gets a usable set.
int realsetCommand(const fs::path& list, const fs::path& out, unsigned jobs) {
  auto modules = loadModuleList(list);
  if (auto* error = std::get_if<std::string>(&modules)) {
    std::fprintf(stderr, "trackerset: %s\n", error->c_str());
    return 1;
  }
  const RealSetReport report =
      writeRealSet(std::get<std::vector<ListedModule>>(modules), out, jobs);
  std::printf("trackerset: %zu modules rendered into %s\n", report.written.size(),
              out.string().c_str());
  if (!report.missing.empty()) {
    std::string packages;
    // Each name brings its own leading space, which is why the format below has none after the
    // colon.
    for (const std::string& p : report.missing) packages += " " + p;
    std::printf(
        "trackerset: not installed, their modules left out:%s (scripts/install-deps --bench)\n",
        packages.c_str());
  }
  for (const std::string& e : report.errors) std::fprintf(stderr, "trackerset: %s\n", e.c_str());
  return report.errors.empty() ? 0 : 1;
}

// Every file gets its line even after an earlier one failed. Only a module that walkModule cannot
// play sets the status to 1; one that plays but has no tellable beat is a valid finding and leaves
// it alone.
int inspectCommand(const std::vector<std::string>& files) {
  int status = 0;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::byte> bytes;
    // The stream buffer iterator takes raw bytes; a formatted read with >> would skip those that
    // look like whitespace.
    for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it)
      bytes.push_back(static_cast<std::byte>(*it));
    auto walked = walkModule(bytes);
    if (auto* error = std::get_if<std::string>(&walked)) {
      std::printf("%s: %s\n", file.c_str(), error->c_str());
      status = 1;
      continue;
    }
    const WalkedModule& module = std::get<WalkedModule>(walked);
    const double length = static_cast<double>(module.sound.frames()) / songgen::kSampleRate;
    auto labelled = beatsOf(module);
    if (auto* error = std::get_if<std::string>(&labelled)) {
      std::printf("%s: %.1f s, %zu rows; no beat: %s\n", file.c_str(), length, module.rows.size(),
                  error->c_str());
      continue;
    }
    const ModuleBeats& beats = std::get<ModuleBeats>(labelled);
    // The extremes start beyond any trusted tempo, so the first gap that passes the check below
    // replaces both.
    double slowest = 1e9, fastest = 0.0, unscored = 0.0;
    for (std::size_t k = 1; k < beats.beats.size(); ++k) {
      const double bpm = 60.0 / (beats.beats[k] - beats.beats[k - 1]);
      // beatsOf drops the beats inside an unscored span but keeps those at its ends, so the gap
      // across it is no tempo. Ends 10 s apart would read as 6 BPM and pull the slowest down,
      // while a 0.5 s gap gives 120 and counts.
      if (bpm < kSlowestTrustedBpm || bpm > kFastestTrustedBpm) continue;  // across a span
      slowest = std::min(slowest, bpm);
      fastest = std::max(fastest, bpm);
    }
    for (const UnscoredSpan& s : beats.unscored) unscored += s.to - s.from;
    std::printf("%s: %.1f s, %d rows a beat, %zu beats at %.1f to %.1f BPM, %.1f s unscored\n",
                file.c_str(), length, beats.rowsPerBeat, beats.beats.size(), slowest, fastest,
                unscored);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  unsigned jobs = songgen::availableProcessors();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--jobs" && i + 1 < argc) {
      // Taking the value here keeps it out of the words. atoi gives 0 for text that is no number,
      // which the range check then rejects.
      const int n = std::atoi(argv[++i]);
      if (n < 1 || n > 256) {
        std::fprintf(stderr, "trackerset: --jobs takes a number from 1 to 256\n");
        return 2;
      }
      jobs = static_cast<unsigned>(n);
      continue;
    }
    words.push_back(a);
  }
  // Options are already taken out, so --jobs may stand anywhere on the line without upsetting
  // these counts.
  if (words.size() == 3 && words[0] == "realset") return realsetCommand(words[1], words[2], jobs);
  if (words.size() >= 2 && words[0] == "inspect")
    return inspectCommand({words.begin() + 1, words.end()});
  // Status 2 marks a wrong command line, as for a bad --jobs; 1 means the command ran and failed.
  std::fputs(kUsage, stderr);
  return 2;
}
