#pragma once
// `pulserun sim --replay FILE`: a recorded window session played again headless, frame for frame,
// with the player's input and the sound's answers as they were. The same events and the same
// summary come out; a game that leaves the recording is reported.

#include <ostream>

#include "app/replay_file.h"
#include "app/simulation.h"

namespace pulserun {

// `options` holds the recorded session's options (parsed from the replay's header) and this
// command's outputs. Returns the exit status.
int playReplay(SimOptions options, Replay replay, std::ostream& out, std::ostream& err);

}  // namespace pulserun
