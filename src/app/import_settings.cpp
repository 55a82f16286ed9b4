/*
 * Gives an import the game's shipped catalogue path and its beat detector loader, which is handed
 * over uncalled.
 */
#include "app/import_settings.h"

#include "app/beat_detector.h"
#include "app/game_setup.h"

namespace pulserun {

song_import::ImportSettings gameImportSettings() {
  song_import::ImportSettings settings;
  settings.shippedCatalogue = defaultCataloguePath();
  settings.loadDetector = loadBeatDetector;
  return settings;
}

}  // namespace pulserun
