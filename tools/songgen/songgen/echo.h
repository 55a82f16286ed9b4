#pragma once
// A ping-pong echo for the send bus: each repeat crosses to the other side, a little darker.

#include "songgen/audio_buffer.h"

namespace songgen {

struct EchoSettings {
  double seconds = 0.35;   // time between repeats
  float feedback = 0.38f;  // share of each repeat fed to the next
  double darkenHz = 3200;  // low-pass in the loop
};

// Returns the wet signal of `send`; the caller mixes it in.
StereoBuffer echo(const StereoBuffer& send, const EchoSettings& settings);

}  // namespace songgen
