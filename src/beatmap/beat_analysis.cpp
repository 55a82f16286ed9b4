#include "beatmap/beat_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>

#include "beatmap/attacks.h"
#include "beatmap/aubio_analysis.h"
#include "beatmap/beat_grid.h"
#include "beatmap/beat_phase.h"
#include "beatmap/dotted_tempo.h"
#include "beatmap/qm_tracker.h"
#include "beatmap/tempo_octave.h"
#include "beatmap/tracker_agreement.h"
#include "beatmap/upper_median.h"

namespace beatmap {
namespace {

// A song quieter than this throughout (about -60 dBFS) is silence.
constexpr float kSilentPeak = 0.001f;
// The fine onset curves lag the sound a little (their window must take the attack in before the
// flux rises): measured on the labelled songs.
constexpr double kOnsetLatency = -0.004;
// The complex spectral difference peaks this much after the sound starts (measured on the
// labelled songs).
constexpr double kGuideLag = 0.017;
// Beats before the first and after the last that are this much weaker than the song's typical
// beat are the silence around the music.
constexpr double kMusicLevel = 0.08;
// A song has no steady pulse when fewer of its beats than this share sit on an onset of their
// own, when its onsets hardly repeat at the beat period (their autocorrelation there against
// its peak: noise gives 0.01 to 0.03, the labelled songs 0.12 or more), or when the onsets under
// the beats are this faint (a held tone gives 4, the labelled songs 13 or more, on the curve's
// own scale). How much the gaps between beats change from one to the next does not tell noise
// from music: beats placed on the attacks of a tracker module's samples wobble by up to 20 ms
// from one to the next, as much as in noise.
constexpr double kSteadyShare = 0.5;
constexpr double kPulseSalience = 0.06;
constexpr double kSalienceSpan = 8.0;  // seconds
constexpr double kAudibleOnset = 6.0;
// The tracker is taken to hold a beat and a half when the onsets repeat at two thirds of its
// period at least this much as strongly as at the period itself (the labelled songs whose tracker
// keeps the beat give 0.09 to 0.80, one whose tracker holds a beat and a half 1.06); it then
// tracks again, held near one and a half times its tempo.
constexpr double kDottedBeat = 0.9;
// The confidence falls from the share of beats on onsets to 0 as the jitter grows to this.
constexpr double kNoConfidenceJitter = 0.025;

std::string secondsText(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

// The tracker's tempo path: a period for each step of its curve.
TempoPath pathOf(const QmBeats& qm, const OnsetCurve& curve) {
  return [&qm, &curve](double seconds) {
    const double index =
        std::clamp(curve.indexAt(seconds), 0.0, static_cast<double>(qm.periods.size() - 1));
    return qm.periods[static_cast<std::size_t>(index)];
  };
}

// The chain at the chosen octave: each gap split in two, or in every stretch the stronger of
// each two beats.
std::vector<double> atOctave(const std::vector<double>& beats, const OctaveChoice& choice,
                             const OnsetCurve& onsets) {
  std::vector<double> out;
  if (choice.factor < 1.0) {
    const auto every = static_cast<std::size_t>(std::lround(1.0 / choice.factor));
    std::vector<double> kept = beats;
    for (std::size_t halvings = every; halvings > 1; halvings /= 2) {
      const std::vector<int> phases = strongerPhases(kept, onsets);
      out.clear();
      for (std::size_t i = 0; i < kept.size(); ++i)
        if (i % 2 == static_cast<std::size_t>(phases[i / 16])) out.push_back(kept[i]);
      kept = out;
    }
    return kept;
  }
  const auto parts = static_cast<std::size_t>(std::lround(choice.factor));
  // The beat before the first of the slower chain, when the song has room for it.
  if (beats.size() >= 2 && parts > 1) {
    const double before = beats[0] - (beats[1] - beats[0]) / static_cast<double>(parts);
    if (before >= 0.0) out.push_back(before);
  }
  for (std::size_t i = 0; i < beats.size(); ++i) {
    out.push_back(beats[i]);
    if (i + 1 < beats.size())
      for (std::size_t k = 1; k < parts; ++k)
        out.push_back(beats[i] + (beats[i + 1] - beats[i]) * static_cast<double>(k) / parts);
  }
  return out;
}

// The bands that carry the beat: kick and bass, snare and chords. Hats and cymbals mark every
// subdivision as strongly as the beat.
OnsetCurve beatBands(const BandOnsets& bands) {
  OnsetCurve sum = bands.low;
  for (std::size_t i = 0; i < sum.size(); ++i) sum.values[i] += bands.mid.values[i];
  return sum;
}

// `coarse` read at the moments of `fine`'s values, by straight lines between its own.
OnsetCurve resampled(const OnsetCurve& coarse, const OnsetCurve& fine) {
  OnsetCurve out = fine;
  for (std::size_t i = 0; i < fine.size(); ++i) {
    const double x = std::clamp(coarse.indexAt(fine.secondsAt(static_cast<double>(i)) + kGuideLag),
                                0.0, static_cast<double>(coarse.size() - 1));
    const auto k = static_cast<std::size_t>(x);
    const double u = x - static_cast<double>(k);
    const double a = coarse.values[k], b = coarse.values[std::min(k + 1, coarse.size() - 1)];
    out.values[i] = a + u * (b - a);
  }
  return out;
}

// How strongly the onsets repeat at the beat period: in stretches of a few seconds (so a tempo
// that moves keeps one period in each), their autocorrelation at the beats' own period there (the
// best within a few steps of it) against the lag 0, the mean taken out first; the median over the
// stretches.
double pulseSalience(const OnsetCurve& curve, const std::vector<double>& beats) {
  std::vector<double> saliences;
  for (double start = beats.front(); start + kSalienceSpan <= beats.back() + 1e-9;
       start += kSalienceSpan / 2) {
    const auto lo = static_cast<std::size_t>(std::max(0.0, std::round(curve.indexAt(start))));
    const auto hi = std::min(
        curve.size(),
        static_cast<std::size_t>(std::max(0.0, std::round(curve.indexAt(start + kSalienceSpan)))));
    std::vector<double> gaps;
    for (std::size_t k = 1; k < beats.size(); ++k)
      if (beats[k - 1] >= start && beats[k] <= start + kSalienceSpan)
        gaps.push_back(beats[k] - beats[k - 1]);
    if (hi <= lo || gaps.empty()) continue;
    double mean = 0.0;
    for (std::size_t i = lo; i < hi; ++i) mean += curve.values[i];
    mean /= static_cast<double>(hi - lo);
    const auto correlation = [&](std::size_t lag) {
      double sum = 0.0;
      for (std::size_t i = lo + lag; i < hi; ++i)
        sum += (curve.values[i] - mean) * (curve.values[i - lag] - mean);
      return sum / static_cast<double>(hi - lo - lag);
    };
    const double zero = correlation(0);
    const auto lag = static_cast<std::size_t>(std::lround(upperMedian(gaps) / curve.stepSeconds));
    double best = 0.0;
    for (std::size_t l = lag > 3 ? lag - 3 : 1; l <= lag + 3 && lo + l < hi; ++l)
      best = std::max(best, correlation(l));
    saliences.push_back(zero > 0 ? best / zero : 0.0);
  }
  return upperMedian(saliences);
}

}  // namespace

std::variant<BeatAnalysis, std::string> analyseBeats(const DecodedAudio& audio,
                                                     const AnalysisOptions& options,
                                                     const AnalysisProgress& progress) {
  const auto report = [&](const char* stage, double share) {
    if (progress) progress(stage, share);
  };
  if (audio.seconds() < kShortestSongSeconds) {
    return "the song is " + secondsText(audio.seconds()) + " long; a beat map needs at least " +
           secondsText(kShortestSongSeconds) + " of music";
  }
  float peak = 0.0f;
  for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
  if (peak < kSilentPeak) return std::string("the song is silent (no sound above -60 dBFS)");

  // The fine onsets do not depend on the tracker's: they are found on a thread of their own
  // meanwhile (the progress follows the tracker's side, the longer one).
  std::future<BandOnsets> fineWork =
      std::async(std::launch::async, [&audio] { return fineOnsets(audio); });
  const OnsetCurve csd =
      complexSpectralDifference(audio, [&](double share) { report("onsets", 0.8 * share); });
  QmBeats qm = trackQmBeats(csd, options.bpmHint);
  report("tempo", 0.85);
  const BandOnsets bands = fineWork.get();
  if (qm.beats.size() < 8) return std::string("no steady pulse was found in the song");

  const OnsetCurve fine = beatBands(bands);
  if (!options.bpmHint && dottedBeatRatio(fine, pathOf(qm, csd)) > kDottedBeat) {
    QmBeats faster = trackQmBeats(csd, 1.5 * medianBpm(qm.beats));
    if (faster.beats.size() >= 8) qm = std::move(faster);
  }
  const std::vector<double> chained = chainBeats(fine, resampled(csd, fine), pathOf(qm, csd));
  const OctaveChoice octave = chooseOctave(chained, bands.low, bands.mid, options.bpmHint);
  std::vector<double> trackerBeats;  // on the fine curve's clock
  for (double t : qm.beats) trackerBeats.push_back(t - kGuideLag + kOnsetLatency);
  const std::vector<double> beats = onTheLouderPhase(
      keepSteadyTracker(atOctave(chained, octave, bands.low), trackerBeats, fine), bands);
  const std::vector<GridBeat> grid =
      recountSparseGaps(placeOnOnsets(fine, beats), attacksAt(beats, bands));
  report("grid", 0.95);

  // The music's extent: from the first beat that is heard to the last.
  std::size_t first = 0, end = grid.size();
  while (first < end && grid[first].level < kMusicLevel) ++first;
  while (end > first && grid[end - 1].level < kMusicLevel) --end;
  // After the last beat that a sound starts on, the song may only ring out; those beats go
  // when it does (a quieter part that goes on without sharp attacks stays).
  std::vector<double> placed;
  for (const GridBeat& g : grid) placed.push_back(g.seconds);
  const std::vector<bool> attack = attacksAt(placed, bands);
  std::size_t lastAttack = end;
  while (lastAttack > first && !attack[lastAttack - 1]) --lastAttack;
  if (lastAttack > first &&
      ringsOut({placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(end)}, lastAttack - 1,
               bands))
    end = lastAttack;

  BeatAnalysis result;
  std::size_t onOnset = 0;
  for (std::size_t i = first; i < end; ++i) {
    result.beats.push_back(grid[i].seconds - kOnsetLatency);
    if (grid[i].onOnset) ++onOnset;
  }
  if (result.beats.size() < 8) return std::string("no steady pulse was found in the song");
  result.bpm = medianBpm(result.beats);
  result.slowestBpm = result.fastestBpm = result.bpm;
  for (std::size_t i = 0; i + 8 < result.beats.size(); ++i) {
    const double bpm = 8 * 60.0 / (result.beats[i + 8] - result.beats[i]);
    result.slowestBpm = std::min(result.slowestBpm, bpm);
    result.fastestBpm = std::max(result.fastestBpm, bpm);
  }
  // A steady pulse: beats on sounds of their own, a chain that keeps its gaps once placed on
  // them, and onsets that stand out at all (a held tone has none).
  const double share = static_cast<double>(onOnset) / static_cast<double>(result.beats.size());
  std::vector<double> jitter, heights;
  for (std::size_t i = first; i < end; ++i) {
    heights.push_back(grid[i].height);
    if (i >= first + 2)
      jitter.push_back(std::fabs((grid[i].seconds - grid[i - 1].seconds) -
                                 (grid[i - 1].seconds - grid[i - 2].seconds)));
  }
  const double wobble = upperMedian(jitter);
  if (share < kSteadyShare || pulseSalience(fine, result.beats) < kPulseSalience ||
      upperMedian(heights) < kAudibleOnset)
    return std::string("no steady pulse was found in the song");
  result.confidence = share * (1.0 - std::min(1.0, wobble / kNoConfidenceJitter));
  report("done", 1.0);
  return result;
}

}  // namespace beatmap
