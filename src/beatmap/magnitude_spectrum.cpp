#include "beatmap/magnitude_spectrum.h"

#include <algorithm>

namespace beatmap {

struct MagnitudeSpectrum::Buffers {
  aubio_fft_t* fft;
  fvec_t* window;    // the last `window` samples, oldest first
  fvec_t* weights;   // the Hann window aubio's phase vocoder uses
  fvec_t* weighted;  // this hop's window, weighted and centred
  fvec_t* complex;   // the transform, in aubio's packed order
  unsigned hop;

  Buffers(unsigned windowLength, unsigned hopLength)
      : fft(new_aubio_fft(windowLength)),
        window(new_fvec(windowLength)),
        weights(new_aubio_window(const_cast<char_t*>("hanningz"), windowLength)),
        weighted(new_fvec(windowLength)),
        complex(new_fvec(windowLength)),
        hop(hopLength) {}
  ~Buffers() {
    del_fvec(complex);
    del_fvec(weighted);
    del_fvec(weights);
    del_fvec(window);
    del_aubio_fft(fft);
  }
};

MagnitudeSpectrum::MagnitudeSpectrum(unsigned window, unsigned hop)
    : buffers_(std::make_unique<Buffers>(window, hop)) {}

MagnitudeSpectrum::~MagnitudeSpectrum() = default;

void MagnitudeSpectrum::next(const fvec_t& hopSamples, cvec_t& spectrum) {
  Buffers& b = *buffers_;
  smpl_t* samples = b.window->data;
  const unsigned length = b.window->length;
  const unsigned hop = std::min(b.hop, hopSamples.length);
  std::copy(samples + hop, samples + length, samples);
  std::copy(hopSamples.data, hopSamples.data + hop, samples + length - hop);
  // As the phase vocoder does it (weight, then swap the halves), so that the magnitudes come out
  // the same to the last bit.
  fvec_weighted_copy(b.window, b.weights, b.weighted);
  std::rotate(b.weighted->data, b.weighted->data + length / 2, b.weighted->data + length);
  aubio_fft_do_complex(b.fft, b.weighted, b.complex);
  aubio_fft_get_norm(b.complex, &spectrum);
}

}  // namespace beatmap
