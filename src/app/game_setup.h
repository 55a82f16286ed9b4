#pragma once
// What every way of running the game sets up the same: the catalogue it plays, the objects that
// outlive scene loads, and the scenes by build index.

#include <filesystem>
#include <memory>

#include "catalogue/catalogue_loader.h"

namespace engine {
class World;
}

namespace pulserun {

// The catalogue the game plays: $PULSERUN_CATALOGUE, else the one shipped with the game.
std::filesystem::path defaultCataloguePath();

// Loads a catalogue as the game does, reading audio headers with libsndfile.
CatalogueLoad loadGameCatalogue(const std::filesystem::path& path);

// The menu music player holding `songs`, marked to outlive scene loads.
void installPersistentObjects(engine::World& world, std::shared_ptr<DataSong> songs);

// Every scene the game has, by build index.
void registerScenes(engine::World& world);

}  // namespace pulserun
