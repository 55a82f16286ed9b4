#include "app/game_request.h"

#include "app/bound_handlers.h"
#include "app/game_setup.h"
#include "catalogue/message_text.h"
#include "catalogue/player_catalogue.h"
#include "catalogue/player_prefs_controller.h"

namespace pulserun {

namespace {

// The first scripted click that no control of the game could ever take, as "line N: ...";
// empty when every click names a bound handler. The scenes are built only for a script that
// clicks.
std::string refusedClick(const std::vector<ScriptedAction>& actions, const DataSong& songs) {
  std::optional<BoundHandlers> bound;
  for (const ScriptedAction& action : actions) {
    if (action.kind != ScriptedAction::Kind::Click) continue;
    if (!bound) bound = BoundHandlers::ofGame(songs);
    if (std::string why = bound->clickProblem(action.handler, action.row); !why.empty())
      return "line " + std::to_string(action.line) + ": " + why;
  }
  return {};
}

// 'song 3 "Name"', as the catalogue's messages name a song.
std::string songNamed(const Song& song, int index) {
  return "song " + std::to_string(index) + " " +
         (song.s_Name.empty() ? std::string("(no s_Name)")
                              : quotedText(song.s_Name, song.s_Name.size()));
}

// Why a song cannot start a run, for the message that refuses it.
std::string whyNotPlayable(const Song& song, int index) {
  if (!song.errors.empty()) {
    // The catalogue's messages start with the song ('song 3 "Name": ...'), as this one does.
    const std::string& first = song.errors.front();
    const std::string head = songNamed(song, index) + ": ";
    return first.starts_with(head) ? first.substr(head.size()) : first;
  }
  return "it is a placeholder without audio (the song list shows it locked)";
}

// For a catalogue without a playable song: the first song's error, or what all songs are.
std::string whyNothingPlays(const CatalogueLoad& load) {
  if (load.data.songs.empty()) return "its song list is empty";
  for (const Song& song : load.data.songs)
    if (!song.errors.empty()) return "first: " + song.errors.front();
  return "every song is a placeholder without audio";
}

}  // namespace

std::unique_ptr<GameRequest> prepareGame(GameOptions& options, std::string_view command,
                                         std::ostream& out, std::ostream& err,
                                         const std::vector<engine::SettingEntry>* progress) {
  auto request = std::make_unique<GameRequest>();
  auto refuse = [&](const std::string& message) {
    err << command << ": " << message << "\n";
    return nullptr;
  };

  if (options.catalogue.empty()) options.catalogue = defaultCataloguePath();
  CatalogueLoad load = loadGameCatalogue(options.catalogue, options.dataDir);
  if (!load.ok) return refuse(load.error);
  if (load.playableSongs() == 0)
    return refuse("the catalogue " + options.catalogue.string() +
                  " has no song that can be played; 'pulserun catalogue check " +
                  options.catalogue.string() + "' says why (" + whyNothingPlays(load) + ")");
  // The player's own songs are left out when their catalogue cannot be read; say so, since the
  // song list will not.
  for (const std::string& warning : load.warnings)
    if (warning.starts_with(kUnlistedPlayerSongs))
      err << command << ": warning: " << warning << "\n";
  request->songs = std::make_shared<DataSong>(std::move(load.data));
  const int count = static_cast<int>(request->songs->songs.size());

  if (!options.input.empty()) {
    std::error_code ec;
    // A folder opens as a stream that reads nothing: the script would be taken as empty.
    if (std::filesystem::is_directory(options.input, ec))
      return refuse("cannot read the input script '" + options.input.string() +
                    "': it is a folder, not a file");
    std::ifstream in(options.input);
    if (!in) return refuse("cannot read the input script '" + options.input.string() + "'");
    auto parsed = parseInputScript(in);
    if (!parsed.ok()) return refuse(options.input.string() + ": " + parsed.error);
    if (std::string why = refusedClick(parsed.actions, *request->songs); !why.empty())
      return refuse(options.input.string() + ": " + why);
    request->script.assign(parsed.actions.begin(), parsed.actions.end());
  }

  if (options.deployment.empty()) options.deployment = defaultDeploymentPath();
  DeploymentLoad deployment = loadDeploymentSettings(options.deployment);
  if (!deployment.ok) return refuse(deployment.error);
  request->deployment = std::move(deployment.settings);

  request->store = &request->memory;
  if (progress) {
    for (const engine::SettingEntry& entry : *progress) request->memory.set(entry.key, entry.value);
  } else if (!options.dataDir.empty()) {
    std::string error;
    request->sqlite = platform::SqliteSettingsStore::open(
        options.dataDir, [&err](const std::string& line) { err << line << "\n"; }, error);
    if (!request->sqlite) return refuse(error);
    request->store = request->sqlite.get();
  }

  // The boot scene picks the first run's song itself; elsewhere the run plays the stored one.
  const int song = options.song.value_or(request->store->getInt(prefs_key::kMusicPlay));
  const bool songMatters = options.song || options.scene == 2;
  if (songMatters && (song < 0 || song >= count))
    return refuse("song " + std::to_string(song) + " is not in the catalogue " +
                  options.catalogue.string() + " (it has " + std::to_string(count) +
                  " songs, 0 to " + std::to_string(count - 1) + ")");
  const Song* chosen =
      song >= 0 && song < count ? &request->songs->songs[static_cast<std::size_t>(song)] : nullptr;
  if (songMatters && chosen && !chosen->hasPlayableAudio())
    return refuse(songNamed(*chosen, song) + " cannot be played: " + whyNotPlayable(*chosen, song));

  if (options.events == "-") {
    request->events = &out;
  } else if (!options.events.empty()) {
    request->eventsFile.open(options.events);
    if (!request->eventsFile)
      return refuse("cannot write the event stream to '" + options.events + "'");
    request->events = &request->eventsFile;
  }

  if (!options.analyticsLog.empty()) {
    request->analyticsFile.open(options.analyticsLog);
    if (!request->analyticsFile)
      return refuse("cannot write the analytics log to '" + options.analyticsLog.string() + "'");
    request->analytics = &request->analyticsFile;
  }
  return request;
}

std::string unwrittenFile(std::ofstream& file, std::string_view what,
                          const std::filesystem::path& path) {
  if (!file.is_open()) return {};
  file.flush();
  if (file) return {};
  return "cannot write the whole of " + std::string(what) + " to '" + path.string() +
         "' (the disk is full, or the file may not grow); what it holds is incomplete";
}

std::string unwrittenOutput(GameRequest& request, const GameOptions& options) {
  if (std::string why = unwrittenFile(request.eventsFile, "the event stream", options.events);
      !why.empty())
    return why;
  return unwrittenFile(request.analyticsFile, "the analytics log", options.analyticsLog);
}

}  // namespace pulserun
