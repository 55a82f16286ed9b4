#include "beatmap/qm_tracker.h"

#include <dsp/onsets/DetectionFunction.h>
#include <dsp/tempotracking/TempoTrackV2.h>

#include <algorithm>
#include <cmath>

namespace beatmap {
namespace {

// 512 samples at 44.1 kHz; other rates keep the step's length in time.
constexpr double kStepSeconds = 512.0 / 44100.0;

// What the plugin leaves out before tracking: the first two values (the detection function
// compares each frame with the two before it, so they measure nothing).
constexpr std::size_t kSkippedValues = 2;

}  // namespace

OnsetCurve complexSpectralDifference(const DecodedAudio& audio,
                                     const std::function<void(double)>& progress) {
  const auto step = static_cast<unsigned>(std::lround(kStepSeconds * audio.sampleRate));
  const unsigned window = 2 * step;
  DFConfig config{};
  config.stepSize = step;
  config.frameLength = window;
  config.DFType = DF_COMPLEXSD;
  config.dbRise = 3;
  config.adaptiveWhitening = false;
  config.whiteningRelaxCoeff = -1;
  config.whiteningFloor = -1;
  DetectionFunction detection(config);

  OnsetCurve curve;
  curve.stepSeconds = step / audio.sampleRate;
  curve.firstSeconds = 0.5 * window / audio.sampleRate;
  const std::size_t n = audio.samples.size();
  std::vector<double> frame(window);
  const std::size_t frames = n / step + 1;
  curve.values.reserve(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    const std::size_t start = f * step;
    for (unsigned i = 0; i < window; ++i)
      frame[i] = start + i < n ? static_cast<double>(audio.samples[start + i]) : 0.0;
    curve.values.push_back(detection.processTimeDomain(frame.data()));
    if (progress && f % 512 == 0) progress(static_cast<double>(f) / frames);
  }
  return curve;
}

QmBeats trackQmBeats(const OnsetCurve& curve, std::optional<double> bpmHint) {
  QmBeats result;
  std::vector<double> df;
  std::size_t end = curve.values.size();
  while (end > kSkippedValues && curve.values[end - 1] <= 0.0) --end;  // trailing zeros
  if (end <= kSkippedValues + 2) return result;
  df.assign(curve.values.begin() + kSkippedValues, curve.values.begin() + end);

  const double rate = 44100.0;  // only converts periods to BPM inside the tracker
  TempoTrackV2 tracker(static_cast<float>(rate),
                       static_cast<size_t>(std::lround(curve.stepSeconds * rate)));
  // The period vector must be sized to the function before the call.
  std::vector<double> periods(df.size(), 0.0);
  std::vector<double> tempi;
  tracker.calculateBeatPeriod(df, periods, tempi, bpmHint.value_or(120.0), bpmHint.has_value());
  std::vector<double> beats;
  tracker.calculateBeats(df, periods, beats);

  for (double b : beats)
    result.beats.push_back(curve.secondsAt(b + static_cast<double>(kSkippedValues)));
  result.periods.assign(kSkippedValues,
                        periods.empty() ? 0.0 : periods.front() * curve.stepSeconds);
  for (double p : periods) result.periods.push_back(p * curve.stepSeconds);
  result.periods.resize(curve.values.size(), result.periods.back());
  return result;
}

}  // namespace beatmap
