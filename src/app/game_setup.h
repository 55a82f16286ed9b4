#pragma once
// What every way of running the game sets up the same: the catalogue it plays, the objects that
// outlive scene loads, and the scenes by build index.

#include <filesystem>
#include <memory>

#include "catalogue/catalogue_loader.h"
#include "services/ads_sdk.h"
#include "services/deployment_settings.h"

namespace engine {
class World;
}

namespace pulserun {

// The catalogue the game plays: $PULSERUN_CATALOGUE, else the one shipped with the game.
std::filesystem::path defaultCataloguePath();

// Loads a catalogue as the game does, reading audio headers with libsndfile. A song with a beat
// at or after the end of its audio is refused (unplayable), as the catalogue check reports it.
CatalogueLoad loadGameCatalogue(const std::filesystem::path& path);
// The same with the player's own songs, imported into `dataDir`, after the shipped ones (none
// when `dataDir` is empty or holds no catalogue of them).
CatalogueLoad loadGameCatalogue(const std::filesystem::path& path,
                                const std::filesystem::path& dataDir);

// The deployment settings the game uses: $PULSERUN_DEPLOYMENT, else the ones shipped with it.
std::filesystem::path defaultDeploymentPath();

// What the persistent objects are given: the ads SDK (none: no ad service) and its settings.
struct GameServices {
  std::shared_ptr<ads::AdsSdk> ads;
  DeploymentSettings deployment;
};

// The objects that live as long as the application, marked to outlive scene loads: the menu
// music player holding `songs`, and the ad service when an SDK is given.
void installPersistentObjects(engine::World& world, std::shared_ptr<DataSong> songs,
                              GameServices services = {});

// Every scene the game has, by build index.
void registerScenes(engine::World& world);

}  // namespace pulserun
