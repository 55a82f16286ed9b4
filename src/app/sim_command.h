#pragma once
// `pulserun sim`: runs the game without a window or a sound card, in fixed steps, the same for
// the same seed and input. Prints one JSON summary line at the end; --events writes the stream.

#include <ostream>
#include <string>
#include <vector>

namespace pulserun {

int simCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pulserun
