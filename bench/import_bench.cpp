// Beat import's accuracy and speed on two labelled sets. The synthesized set: the shipped songs
// (whose beats the generator knows to the sample) and the labelled test pieces (tempo step and
// ramp, quiet intros, swing, a one-drop groove, fast drum and bass). The real set: tracker modules
// composed by people, from Debian's game data packages, rendered by trackerset with their beats
// from the modules' own rows (tools/trackerset/modules.json; without those packages the set is
// empty and the bench says which to install). For every song, side by side in one run: our
// analysis, the QM DSP library's tracker on its own (complex spectral difference in 11.6 ms steps,
// as its plugin runs it) and aubio's real-time tracker (hop 256, silence gate off). F-measure at
// +-70 ms, the median absolute offset of the matched beats, and how many times faster than real
// time each ran; then each set's mean.
//   pulserun_import_bench [--testset DIR] [--realset DIR] [--definitions songs.json]
//                         [--audio DIR] [--song NAME]... [--misses]
// --song measures only the songs named; --misses lists, for our analysis, every found beat that
// matched no true one and every true beat that no found one matched, with the nearest of the
// other list, to see where the grid goes wrong. Where a module's beat cannot be trusted (its
// labels mark the span) no tracker is scored.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "beatmap/aubio_analysis.h"
#include "beatmap/beat_accuracy.h"
#include "beatmap/beat_analysis.h"
#include "beatmap/decoded_audio.h"
#include "beatmap/qm_tracker.h"
#include "songgen/composition.h"
#include "songgen/song_definition.h"
#include "songgen/testset.h"
#include "trackerset/real_set.h"

namespace fs = std::filesystem;
using namespace beatmap;

namespace {

struct Span {
  double from = 0.0, to = 0.0;
};

struct Piece {
  std::string name;
  fs::path audio;
  std::vector<double> beats;
  std::vector<Span> unscored;  // where the true beats cannot be trusted: nothing counts inside
};

struct LabelledSet {
  std::string name;
  std::vector<Piece> pieces;
};

struct Score {
  BeatAccuracy accuracy;
  double seconds = 0.0;  // of work
};

std::vector<Piece> shippedSongs(const fs::path& definitions, const fs::path& audio) {
  std::vector<Piece> pieces;
  auto loaded = songgen::loadDefinitions(definitions);
  if (auto* error = std::get_if<std::string>(&loaded)) {
    std::fprintf(stderr, "import bench: %s\n", error->c_str());
    return pieces;
  }
  for (const songgen::SongDefinition& song :
       std::get<std::vector<songgen::SongDefinition>>(loaded)) {
    if (song.placeholder()) continue;
    songgen::TestPiece piece{song.file, song.name, song};
    const auto labels = nlohmann::json::parse(songgen::testLabels(piece, songgen::compose(song)));
    pieces.push_back(
        {song.file, audio / (song.file + ".ogg"), labels["beats"].get<std::vector<double>>(), {}});
  }
  return pieces;
}

std::vector<Piece> testPieces(const fs::path& folder) {
  std::vector<Piece> pieces;
  for (const songgen::TestPiece& p : songgen::testPieces()) {
    std::ifstream in(folder / (p.file + ".json"));
    if (!in) {
      std::fprintf(stderr,
                   "import bench: no labels for %s in %s; build the songgen_testset target\n",
                   p.file.c_str(), folder.c_str());
      continue;
    }
    const auto labels = nlohmann::json::parse(in);
    pieces.push_back({p.file,
                      folder / labels["audio"].get<std::string>(),
                      labels["beats"].get<std::vector<double>>(),
                      {}});
  }
  return pieces;
}

// The modules of the real set that trackerset rendered, in the list's order.
std::vector<Piece> realPieces(const fs::path& list, const fs::path& folder) {
  std::vector<Piece> pieces;
  auto modules = trackerset::loadModuleList(list);
  if (auto* error = std::get_if<std::string>(&modules)) {
    std::fprintf(stderr, "import bench: %s\n", error->c_str());
    return pieces;
  }
  std::vector<std::string> missing;
  for (const trackerset::ListedModule& m :
       std::get<std::vector<trackerset::ListedModule>>(modules)) {
    std::ifstream in(folder / (m.name + ".json"));
    if (!in) {
      if (std::find(missing.begin(), missing.end(), m.package) == missing.end())
        missing.push_back(m.package);
      continue;
    }
    const auto labels = nlohmann::json::parse(in);
    Piece piece{m.name,
                folder / labels["audio"].get<std::string>(),
                labels["beats"].get<std::vector<double>>(),
                {}};
    for (const auto& span : labels["unscored"]) piece.unscored.push_back({span[0], span[1]});
    pieces.push_back(std::move(piece));
  }
  if (!missing.empty()) {
    std::string names;
    for (const std::string& p : missing) names += " " + p;
    std::fprintf(stderr,
                 "import bench: the real set lacks the modules of%s; install them with "
                 "scripts/install-deps --bench and build the trackerset_realset target\n",
                 names.c_str());
  }
  return pieces;
}

// `beats` without those inside an unscored span (farther inside than the tolerance, so a beat
// found near a span's end still meets the true beat there).
std::vector<double> scoredOnly(const std::vector<double>& beats, const std::vector<Span>& spans) {
  std::vector<double> kept;
  for (double t : beats)
    if (std::none_of(spans.begin(), spans.end(), [&](const Span& s) {
          return t > s.from + kBeatTolerance && t < s.to - kBeatTolerance;
        }))
      kept.push_back(t);
  return kept;
}

template <typename F>
Score timed(const Piece& piece, F&& run) {
  const auto start = std::chrono::steady_clock::now();
  const std::vector<double> beats = run();
  Score s;
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  s.accuracy = measureBeats(scoredOnly(beats, piece.unscored), piece.beats);
  return s;
}

struct Totals {
  double f = 0.0, audioSeconds = 0.0, workSeconds = 0.0;
  std::vector<double> offsets;
  int songs = 0;
  void add(const Score& s, double audio) {
    f += s.accuracy.fMeasure;
    offsets.push_back(s.accuracy.medianAbsOffset);
    audioSeconds += audio;
    workSeconds += s.seconds;
    ++songs;
  }
  double medianOffset() const {
    std::vector<double> v = offsets;
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  }
};

// The beats of `found` no true beat matched and the true beats none of `found` matched, each with
// its distance to the nearest beat of the other list (+: that one is later).
void printMisses(const std::vector<double>& found, const std::vector<double>& truth) {
  std::vector<bool> foundMatched(found.size()), truthMatched(truth.size());
  for (const auto& [i, j] : matchBeats(found, truth)) foundMatched[i] = truthMatched[j] = true;
  const auto nearest = [](const std::vector<double>& in, double t) {
    double best = 1e9;
    for (double x : in)
      if (std::fabs(x - t) < std::fabs(best)) best = x - t;
    return best;
  };
  for (std::size_t i = 0; i < found.size(); ++i)
    if (!foundMatched[i])
      std::printf("    extra beat %8.3f s  (nearest true beat %+.3f s)\n", found[i],
                  nearest(truth, found[i]));
  for (std::size_t j = 0; j < truth.size(); ++j)
    if (!truthMatched[j])
      std::printf("    missed     %8.3f s  (nearest found beat %+.3f s)\n", truth[j],
                  nearest(found, truth[j]));
}

void printRow(const char* name, const Score& ours, const Score& qm, const Score& aubio,
              double audio) {
  const auto cell = [&](const Score& s) {
    std::printf("  %5.3f %5.1f %6.0fx", s.accuracy.fMeasure, s.accuracy.medianAbsOffset * 1e3,
                audio / s.seconds);
  };
  std::printf("%-18s %6.1f", name, audio);
  cell(ours);
  cell(qm);
  cell(aubio);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  fs::path testset = PULSERUN_BINARY_DIR "/testset";
  fs::path realset = PULSERUN_BINARY_DIR "/realset";
  const fs::path modules = PULSERUN_SOURCE_DIR "/tools/trackerset/modules.json";
  fs::path definitions = PULSERUN_SOURCE_DIR "/tools/songgen/songs.json";
  fs::path audio = PULSERUN_BINARY_DIR "/assets/audio";
  std::vector<std::string> only;
  bool misses = false;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--misses"))
      misses = true;
    else if (hasValue && !std::strcmp(argv[i], "--testset"))
      testset = argv[++i];
    else if (hasValue && !std::strcmp(argv[i], "--realset"))
      realset = argv[++i];
    else if (hasValue && !std::strcmp(argv[i], "--definitions"))
      definitions = argv[++i];
    else if (hasValue && !std::strcmp(argv[i], "--audio"))
      audio = argv[++i];
    else if (hasValue && !std::strcmp(argv[i], "--song"))
      only.emplace_back(argv[++i]);
    else {
      std::fprintf(stderr, "import bench: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  std::vector<LabelledSet> sets(2);
  sets[0].name = "synthesized";
  sets[0].pieces = shippedSongs(definitions, audio);
  const std::vector<Piece> more = testPieces(testset);
  sets[0].pieces.insert(sets[0].pieces.end(), more.begin(), more.end());
  sets[1].name = "real";
  sets[1].pieces = realPieces(modules, realset);
  for (LabelledSet& set : sets)
    if (!only.empty())
      std::erase_if(set.pieces, [&](const Piece& p) {
        return std::find(only.begin(), only.end(), p.name) == only.end();
      });

  double decodeSeconds = 0.0, audioSeconds = 0.0;
  for (const LabelledSet& set : sets) {
    if (set.pieces.empty()) continue;
    std::printf("\n%-18s %6s  %-20s  %-20s  %-20s\n", (set.name + " set").c_str(), "", "ours",
                "QM tracker alone", "aubio tracker");
    std::printf("%-18s %6s", "song", "length");
    for (int k = 0; k < 3; ++k) std::printf("  %5s %5s %7s", "F", "ms", "speed");
    std::printf("\n");
    Totals ours, qm, aubio;
    for (const Piece& p : set.pieces) {
      const auto start = std::chrono::steady_clock::now();
      auto decoded = decodeAudioFile(p.audio);
      decodeSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (auto* error = std::get_if<std::string>(&decoded)) {
        std::fprintf(stderr, "import bench: %s\n", error->c_str());
        continue;
      }
      const DecodedAudio& a = std::get<DecodedAudio>(decoded);
      std::vector<double> found;
      const Score o = timed(p, [&] {
        auto r = analyseBeats(a);
        if (auto* refusal = std::get_if<std::string>(&r))
          std::fprintf(stderr, "import bench: %s: %s\n", p.name.c_str(), refusal->c_str());
        else
          found = std::get<BeatAnalysis>(r).beats;
        return found;
      });
      const Score q = timed(p, [&] { return trackQmBeats(complexSpectralDifference(a)).beats; });
      const Score b = timed(p, [&] { return trackAubioBeats(a); });
      printRow(p.name.c_str(), o, q, b, a.seconds());
      if (misses) printMisses(scoredOnly(found, p.unscored), p.beats);
      ours.add(o, a.seconds());
      qm.add(q, a.seconds());
      aubio.add(b, a.seconds());
      audioSeconds += a.seconds();
    }
    std::printf("%-18s %6.0f", "mean F / median ms", ours.audioSeconds);
    for (const Totals* t : {&ours, &qm, &aubio})
      std::printf("  %5.3f %5.1f %6.0fx", t->f / t->songs, t->medianOffset() * 1e3,
                  t->audioSeconds / t->workSeconds);
    std::printf("\n%d songs, %.0f s of audio; ours %.2f s a song\n", ours.songs, ours.audioSeconds,
                ours.workSeconds / ours.songs);
  }
  std::printf("\ndecoding took %.2f s (%.0fx real time), not counted above\n", decodeSeconds,
              audioSeconds / decodeSeconds);
  return 0;
}
