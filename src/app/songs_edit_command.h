#pragma once
// `pulserun songs edit NAME ...`: fixes the beats of one of the player's own songs (the edit
// kept apart from the analysis, as app/player_song_edits.h stores it). `pulserun songs reanalyse
// NAME`: runs the song's analysis again on its audio copy, keeping the edit. Both print the map
// before and after. `pulserun songs` hands these two to it.

#include <ostream>
#include <string>
#include <vector>

namespace pulserun {

// Whether `command` (the word after `songs`) is one of these.
bool isSongsEditCommand(const std::string& command);

// The help of both, for `pulserun songs --help`.
extern const char* const kSongsEditUsage;

int songsEditCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pulserun
