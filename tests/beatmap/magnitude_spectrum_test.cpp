// The onsets' spectrum without phases must be the phase vocoder's to the last bit: the import's
// beats (and the accuracy tables) stand on these magnitudes.
#include <gtest/gtest.h>

#include <aubio/aubio.h>

#include <cmath>
#include <cstring>
#include <random>

#include "beatmap/magnitude_spectrum.h"

namespace {

TEST(MagnitudeSpectrum, EqualsThePhaseVocodersMagnitudesBitForBit) {
  for (const auto& [window, hop] : {std::pair{1024u, 128u}, {1200u, 150u}, {512u, 512u}}) {
    aubio_pvoc_t* vocoder = new_aubio_pvoc(window, hop);
    beatmap::MagnitudeSpectrum spectrum(window, hop);
    fvec_t* in = new_fvec(hop);
    cvec_t* expected = new_cvec(window);
    cvec_t* got = new_cvec(window);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (int k = 0; k < 40; ++k) {
      // Noise with a tone in it, and a silent stretch, so that every bin is exercised.
      for (unsigned i = 0; i < hop; ++i)
        in->data[i] =
            k >= 10 && k < 14
                ? 0.0f
                : 0.3f * sample(random) + 0.5f * std::sin(0.05f * static_cast<float>(k * hop + i));
      aubio_pvoc_do(vocoder, in, expected);
      spectrum.next(*in, *got);
      ASSERT_EQ(std::memcmp(expected->norm, got->norm, expected->length * sizeof(smpl_t)), 0)
          << "window " << window << ", hop " << k;
    }
    del_cvec(got);
    del_cvec(expected);
    del_fvec(in);
    del_aubio_pvoc(vocoder);
  }
}

}  // namespace
