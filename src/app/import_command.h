#pragma once
// `pulserun import AUDIO --name NAME [...]`: finds the beats of the player's own music and adds
// it to a song catalogue (by default the player's own, in the data folder, which the song list
// shows after the shipped songs), with a copy of the audio beside the catalogue.

#include <ostream>
#include <string>
#include <vector>

namespace pulserun {

int importCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pulserun
