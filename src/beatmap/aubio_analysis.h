#pragma once
// What aubio gives the analysis: fine onset detection functions (spectral flux of the
// log-compressed spectrum in hops of about 2.9 ms, with no silence gate so a quiet intro has
// onsets too) in three bands, and aubio's own real-time beat tracker, which the benchmark
// compares against.

#include <functional>
#include <vector>

#include "beatmap/decoded_audio.h"
#include "beatmap/onset_curve.h"

namespace beatmap {

struct BandOnsets {
  OnsetCurve low;   // under 200 Hz: kick drum and bass
  OnsetCurve mid;   // 200 Hz to 2 kHz: snare and clap bodies, chords
  OnsetCurve high;  // over 2 kHz: hats, cymbals, the clicks of attacks
  // The energy of each band in each hop (the same bands, the same steps), against the song's
  // peak: what the onset curves cannot say, whether a sound got louder or only changed.
  OnsetCurve lowEnergy, midEnergy, highEnergy;
};

// The song's onsets in hops of 128 samples at 44.1 kHz (the same length of time at other
// rates) over windows of 1024. The song's level does not matter: it is measured against its peak.
BandOnsets fineOnsets(const DecodedAudio& audio, const std::function<void(double)>& progress = {});

// aubio's tempo tracker run over the song as it would run live (hop 256, silence gate off),
// its beat times in seconds.
std::vector<double> trackAubioBeats(const DecodedAudio& audio);

}  // namespace beatmap
