#pragma once
// `pulserun scores [SONG] [--data-dir DIR] [--json]`: the history of finished runs, of one song
// (by its progress key: a shipped song's catalogue index, an imported song's own number) or of
// every song, oldest first. It only reads, as `prefs list` does.

#include <ostream>
#include <string>
#include <vector>

namespace pulserun {

int scoresCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pulserun
