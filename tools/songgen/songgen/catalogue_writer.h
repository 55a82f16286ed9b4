#pragma once
// The game's catalogue.json for a generated song set: every record in the loader's field names,
// audio paths relative to the catalogue ("audio/<file>.ogg", null for a placeholder).

#include <string>
#include <vector>

#include "songgen/song_definition.h"

namespace songgen {

// `beatTimes[i]` is song i's s_TimeBeat.
std::string catalogueJson(const std::vector<SongDefinition>& songs,
                          const std::vector<std::string>& beatTimes);

// Where song `song`'s audio goes, relative to the catalogue.
std::string audioPath(const SongDefinition& song);

}  // namespace songgen
