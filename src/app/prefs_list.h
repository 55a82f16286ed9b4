#pragma once
// `pulserun prefs list [--data-dir DIR] [--json]`: every stored progress key with its value and
// kind, sorted by key.

#include <ostream>
#include <string>
#include <vector>

namespace pulserun {

int prefsListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pulserun
