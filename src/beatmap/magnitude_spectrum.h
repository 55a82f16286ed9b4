#pragma once
// The magnitudes of a sliding window's spectrum, hop by hop: the samples of the last `window`
// (Hann-weighted, centred for a zero-phase transform) through aubio's FFT. Only the magnitudes
// are made: a phase vocoder also works out every bin's phase, which spectral flux never reads and
// which costs more than the transform itself.

#include <aubio/aubio.h>

#include <memory>

namespace beatmap {

class MagnitudeSpectrum {
 public:
  // `window` is even (the halves a zero-phase transform swaps are equal).
  MagnitudeSpectrum(unsigned window, unsigned hop);
  ~MagnitudeSpectrum();
  MagnitudeSpectrum(const MagnitudeSpectrum&) = delete;
  MagnitudeSpectrum& operator=(const MagnitudeSpectrum&) = delete;

  // Slides the window on by the hop's `hop` new samples and fills `spectrum` (window / 2 + 1
  // magnitudes; its phases are left as they are).
  void next(const fvec_t& hopSamples, cvec_t& spectrum);

 private:
  struct Buffers;
  std::unique_ptr<Buffers> buffers_;
};

}  // namespace beatmap
