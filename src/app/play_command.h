#pragma once
// `pulserun play`: the game in a window (also `pulserun` with no command), a screenshot of it at
// a moment of game time, or the frame benchmark.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pulserun {

// `command` names it in messages: "pulserun" when it runs for the bare command.
int playCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                std::string_view command = "pulserun play");

}  // namespace pulserun
