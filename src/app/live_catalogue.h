#pragma once
// The catalogue of a running game grows as the player imports songs: the songs of the catalogue
// read again that the game does not hold yet (known by their progress key, which an imported
// song keeps for good) are appended, so no index the game holds moves. A song that went from
// the file meanwhile (removed) keeps its place in the game until the next launch.

#include <vector>

#include "catalogue/song.h"

namespace pulserun {

// Appends the imported songs of `reloaded` that `live` lacks, each with its new index as its
// id; returns those indices.
std::vector<int> appendNewSongs(DataSong& live, const DataSong& reloaded);

}  // namespace pulserun
