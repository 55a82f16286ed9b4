#pragma once
// What a command that runs the game reads, checks and opens before anything runs: the catalogue
// (with a song that can be played), the input script, the deployment settings, the progress
// store, the chosen song, and the event stream and analytics log files. A bad request is refused
// with one message naming the command, and the command exits 2.

#include <deque>
#include <fstream>
#include <memory>
#include <ostream>
#include <string_view>

#include "app/game_options.h"
#include "app/input_script.h"
#include "catalogue/song.h"
#include "engine/settings_store.h"
#include "platform/sqlite_settings_store.h"
#include "services/deployment_settings.h"

namespace pulserun {

struct GameRequest {
  std::shared_ptr<DataSong> songs;
  std::deque<ScriptedAction> script;
  DeploymentSettings deployment;
  engine::SettingsStore* store = nullptr;  // the one below that is in use
  std::ostream* events = nullptr;          // the event stream, or null
  std::ostream* analytics = nullptr;       // the analytics log, or null

  std::unique_ptr<platform::SqliteSettingsStore> sqlite;
  engine::MemorySettingsStore memory;
  std::ofstream eventsFile;
  std::ofstream analyticsFile;
};

// Fills in the default catalogue and deployment paths of `options`. An empty data folder keeps the
// progress in memory. `out` is where "--events -" writes. Null when refused (the message is on
// `err`, prefixed with `command`, e.g. "pulserun sim"). With `progress` (a replay's recorded
// store) the progress is those entries in memory, and the data folder only gives imported songs.
std::unique_ptr<GameRequest> prepareGame(
    GameOptions& options, std::string_view command, std::ostream& out, std::ostream& err,
    const std::vector<engine::SettingEntry>* progress = nullptr);

// After the game: the first output file that could not be written whole (a full disk), as a
// message naming it; empty when everything reached its file. What the player's progress store
// failed to save it has said itself.
std::string unwrittenOutput(GameRequest& request, const GameOptions& options);

// The same for any other output stream of a command, `what` naming it ("the replay").
std::string unwrittenFile(std::ofstream& file, std::string_view what,
                          const std::filesystem::path& path);

}  // namespace pulserun
