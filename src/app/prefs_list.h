#pragma once
// `pulserun prefs list [--data-dir DIR] [--json]`: every stored progress key with its value and
// kind, sorted by key. It only reads (platform/stored_progress): a missing folder or store lists
// no keys, and a store that cannot be read is reported (exit status 1) and left in place.

#include <ostream>
#include <string>
#include <vector>

namespace pulserun {

int prefsListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pulserun
