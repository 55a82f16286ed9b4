#pragma once
// The player's own catalogue: the songs they imported (pulserun import), kept in their data
// folder with copies of the audio beside it, in the shipped catalogue's format. The game lists
// them after the shipped songs. Each carries a progress key of 1000 or more, given once at
// import and never again, so its score, rank and like stay with it when a later version ships
// more songs and its catalogue index moves.

#include <filesystem>
#include <string>

#include "catalogue/catalogue_loader.h"

// How the warning of a player catalogue that could not be read begins.
inline constexpr const char* kUnlistedPlayerSongs = "your imported songs are not listed: ";

// <dataDir>/songs/catalogue.json
std::filesystem::path playerCataloguePath(const std::filesystem::path& dataDir);

// Appends `player`'s songs to `shipped` and their reports and warnings. Each appended song's id
// becomes its index in the merged catalogue. A player song without a progress key, or with one
// another song already has, is refused (errors, unplayable) so it can never read or overwrite
// another song's progress. A player catalogue that could not be read adds its error as a warning
// and no songs: the shipped ones still play.
void mergePlayerSongs(CatalogueLoad& shipped, CatalogueLoad player);
