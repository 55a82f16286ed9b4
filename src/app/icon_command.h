#pragma once
// `pulserun icon [--size N] FILE`: the game's icon (art/app_icon) drawn by the game's renderer on
// a hidden window and written as a PNG with a transparent background. The build draws the
// icons it installs with it.

#include <ostream>
#include <string>
#include <vector>

namespace pulserun {

int iconCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pulserun
