#pragma once
// `pulserun songs list`: the shipped songs and the player's own (imported) ones, in the order
// the song list shows them, with tempo and beat count. `pulserun songs remove NAME`: takes an
// imported song out of the player's catalogue (in one atomic step) and deletes its audio copy.

#include <ostream>
#include <string>
#include <vector>

namespace pulserun {

int songsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pulserun
