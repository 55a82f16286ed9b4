/*
 * Sums the send to mono and passes it through two crossed delay lines, so repeats start on the
 * left and alternate sides. The output is as long as the send; later repeats are cut.
 */
#include "songgen/echo.h"

#include <cmath>
#include <vector>

#include "songgen/dsp.h"

namespace songgen {

StereoBuffer echo(const StereoBuffer& send, const EchoSettings& s) {
  const auto delay = static_cast<std::size_t>(std::llround(s.seconds * kSampleRate));
  StereoBuffer wet(send.frames());
  // Empty lines could not be indexed below.
  if (delay == 0) return wet;
  std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
  OnePole darkL, darkR;
  darkL.set(s.darkenHz);
  darkR.set(s.darkenHz);
  std::size_t at = 0;
  for (std::size_t i = 0; i < send.frames(); ++i) {
    // Read before the write: this slot was filled `delay` frames ago.
    const float outL = lineL[at], outR = lineR[at];
    // The left input starts on the left; each side's repeat feeds the other.
    lineL[at] = darkL.lowpass(send.left[i] * 0.5f + send.right[i] * 0.5f + outR * s.feedback);
    lineR[at] = darkR.lowpass(outL * s.feedback);
    wet.left[i] = outL;
    wet.right[i] = outR;
    if (++at == delay) at = 0;
  }
  return wet;
}

}  // namespace songgen
