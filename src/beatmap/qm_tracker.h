#pragma once
// The QM DSP library's onset detection function and its offline two-pass tempo and beat
// tracker (TempoTrackV2: a Viterbi-decoded tempo path, then dynamic programming of the beats),
// run as the library's beat-tracking plugin runs them: complex spectral difference in steps of
// 11.6 ms (512 samples at 44.1 kHz) over windows of twice that.

#include <functional>
#include <optional>
#include <vector>

#include "beatmap/decoded_audio.h"
#include "beatmap/onset_curve.h"

namespace beatmap {

// The complex spectral difference of the whole song. `progress` gets the share done, 0 to 1.
OnsetCurve complexSpectralDifference(const DecodedAudio& audio,
                                     const std::function<void(double)>& progress = {});

struct QmBeats {
  std::vector<double> beats;    // seconds
  std::vector<double> periods;  // the tempo path: the beat period (seconds) at each curve value
};

// The tracker on `curve`. A tempo hint (BPM) makes the tempo path keep near it.
QmBeats trackQmBeats(const OnsetCurve& curve, std::optional<double> bpmHint = std::nullopt);

}  // namespace beatmap
