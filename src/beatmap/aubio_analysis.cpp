#include "beatmap/aubio_analysis.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "beatmap/magnitude_spectrum.h"

namespace beatmap {
namespace {

constexpr double kFineHopSeconds = 128.0 / 44100.0;
constexpr double kFineWindowSeconds = 1024.0 / 44100.0;
constexpr double kLowTopHz = 200.0, kMidTopHz = 2000.0;
// log(1 + lambda * magnitude) of a spectrum measured against the song's peak: quiet sounds
// count nearly as much as loud ones.
constexpr float kCompression = 100.0f;

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};
using Fvec = std::unique_ptr<fvec_t, Deleter<fvec_t, del_fvec>>;
using Cvec = std::unique_ptr<cvec_t, Deleter<cvec_t, del_cvec>>;
using Tempo = std::unique_ptr<aubio_tempo_t, Deleter<aubio_tempo_t, del_aubio_tempo>>;

// Copies hop `k` of the song into `in`, zeros past its end.
void fillHop(const DecodedAudio& audio, std::size_t k, fvec_t* in) {
  const std::size_t hop = in->length;
  const std::size_t n = audio.samples.size();
  for (std::size_t i = 0; i < hop; ++i) {
    const std::size_t at = k * hop + i;
    in->data[i] = at < n ? audio.samples[at] : 0.0f;
  }
}

}  // namespace

BandOnsets fineOnsets(const DecodedAudio& audio, const std::function<void(double)>& progress) {
  const auto hop = static_cast<uint_t>(std::lround(kFineHopSeconds * audio.sampleRate));
  const auto window =
      static_cast<uint_t>(std::lround(kFineWindowSeconds * audio.sampleRate / 2)) * 2;
  MagnitudeSpectrum spectrum(window, hop);
  Fvec in(new_fvec(hop));
  Cvec grain(new_cvec(window));

  float peak = 0.0f;
  for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
  const float gain = peak > 0.0f ? 1.0f / peak : 1.0f;

  BandOnsets result;
  OnsetCurve* curves[] = {&result.low, &result.mid, &result.high};
  OnsetCurve* energies[] = {&result.lowEnergy, &result.midEnergy, &result.highEnergy};
  const std::size_t hops = audio.samples.size() / hop + 1;
  for (int b = 0; b < 3; ++b) {
    OnsetCurve* c = curves[b];
    c->stepSeconds = hop / audio.sampleRate;
    // After hop k the window holds the samples up to (k + 1) * hop.
    c->firstSeconds = (static_cast<double>(hop) - 0.5 * window) / audio.sampleRate;
    c->values.reserve(hops);
    *energies[b] = *c;
    energies[b]->values.reserve(hops);
  }
  const double binHz = audio.sampleRate / window;
  std::vector<int> bandOf(grain->length);
  for (uint_t j = 0; j < grain->length; ++j) {
    const double hz = j * binHz;
    bandOf[j] = hz < kLowTopHz ? 0 : hz < kMidTopHz ? 1 : 2;
  }
  // Spectral flux band by band in one pass: each band's sum of the rises of its own bins, in
  // the order (and the float sums) of aubio's "specflux" run on the band alone.
  std::vector<smpl_t> before(grain->length, 0.0f);
  for (std::size_t k = 0; k < hops; ++k) {
    fillHop(audio, k, in.get());
    for (uint_t i = 0; i < hop; ++i) in->data[i] *= gain;
    spectrum.next(*in, *grain);
    double energy[3] = {0.0, 0.0, 0.0};
    for (uint_t j = 0; j < grain->length; ++j)
      energy[bandOf[j]] += static_cast<double>(grain->norm[j]) * grain->norm[j];
    for (int b = 0; b < 3; ++b) energies[b]->values.push_back(energy[b]);
    cvec_logmag(grain.get(), kCompression);
    smpl_t flux[3] = {0.0f, 0.0f, 0.0f};
    for (uint_t j = 0; j < grain->length; ++j) {
      const smpl_t now = grain->norm[j];
      if (now > before[j]) flux[bandOf[j]] += now - before[j];
      before[j] = now;
    }
    for (int b = 0; b < 3; ++b) curves[b]->values.push_back(flux[b]);
    if (progress && k % 4096 == 0) progress(static_cast<double>(k) / hops);
  }
  return result;
}

std::vector<double> trackAubioBeats(const DecodedAudio& audio) {
  constexpr uint_t kWindow = 1024, kHop = 256;
  Tempo tempo(new_aubio_tempo("default", kWindow, kHop, static_cast<uint_t>(audio.sampleRate)));
  aubio_tempo_set_silence(tempo.get(), -200.0f);
  Fvec in(new_fvec(kHop)), out(new_fvec(2));
  std::vector<double> beats;
  const std::size_t hops = audio.samples.size() / kHop + 1;
  for (std::size_t k = 0; k < hops; ++k) {
    fillHop(audio, k, in.get());
    aubio_tempo_do(tempo.get(), in.get(), out.get());
    // A nonzero first output only flags a beat in this hop; its time is asked for separately.
    if (out->data[0] != 0.0f) beats.push_back(aubio_tempo_get_last_s(tempo.get()));
  }
  return beats;
}

}  // namespace beatmap
