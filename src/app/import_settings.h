#pragma once
// What the game hands an import: the shipped catalogue, whose names a player's song may not take,
// and the beat detector module it finds beside itself.

#include "song_import/import_outcome.h"

namespace pulserun {

// Settings with the game's shipped catalogue and beat detector; the caller fills in the rest.
song_import::ImportSettings gameImportSettings();

}  // namespace pulserun
