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
  for (const ScriptedAction& a : actions) {
    if (a.kind != ScriptedAction::Kind::Click) continue;
    if (!bound) bound = BoundHandlers::ofGame(songs);
    if (std::string why = bound->clickProblem(a.handler, a.row); !why.empty())
      return "line " + std::to_string(a.line) + ": " + why;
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
    const std::string& e = song.errors.front();
    const std::string head = songNamed(song, index) + ": ";
    return e.starts_with(head) ? e.substr(head.size()) : e;
  }
  return "it is a placeholder without audio (the song list shows it locked)";
}

// For a catalogue without a playable song: the first song's error, or what all songs are.
std::string whyNothingPlays(const CatalogueLoad& load) {
  if (load.data.songs.empty()) return "its song list is empty";
  for (const Song& s : load.data.songs)
    if (!s.errors.empty()) return "first: " + s.errors.front();
  return "every song is a placeholder without audio";
}

}  // namespace

std::unique_ptr<GameRequest> prepareGame(GameOptions& o, std::string_view command,
                                         std::ostream& out, std::ostream& err,
                                         const std::vector<engine::SettingEntry>* progress) {
  auto r = std::make_unique<GameRequest>();
  auto refuse = [&](const std::string& message) {
    err << command << ": " << message << "\n";
    return nullptr;
  };

  if (o.catalogue.empty()) o.catalogue = defaultCataloguePath();
  CatalogueLoad load = loadGameCatalogue(o.catalogue, o.dataDir);
  if (!load.ok) return refuse(load.error);
  if (load.playableSongs() == 0)
    return refuse("the catalogue " + o.catalogue.string() +
                  " has no song that can be played; 'pulserun catalogue check " +
                  o.catalogue.string() + "' says why (" + whyNothingPlays(load) + ")");
  // The player's own songs are left out when their catalogue cannot be read; say so, since the
  // song list will not.
  for (const std::string& w : load.warnings)
    if (w.starts_with(kUnlistedPlayerSongs)) err << command << ": warning: " << w << "\n";
  r->songs = std::make_shared<DataSong>(std::move(load.data));
  const int count = static_cast<int>(r->songs->songs.size());

  if (!o.input.empty()) {
    std::error_code ec;
    // A folder opens as a stream that reads nothing: the script would be taken as empty.
    if (std::filesystem::is_directory(o.input, ec))
      return refuse("cannot read the input script '" + o.input.string() +
                    "': it is a folder, not a file");
    std::ifstream in(o.input);
    if (!in) return refuse("cannot read the input script '" + o.input.string() + "'");
    auto parsed = parseInputScript(in);
    if (!parsed.ok()) return refuse(o.input.string() + ": " + parsed.error);
    if (std::string why = refusedClick(parsed.actions, *r->songs); !why.empty())
      return refuse(o.input.string() + ": " + why);
    r->script.assign(parsed.actions.begin(), parsed.actions.end());
  }

  if (o.deployment.empty()) o.deployment = defaultDeploymentPath();
  DeploymentLoad deployment = loadDeploymentSettings(o.deployment);
  if (!deployment.ok) return refuse(deployment.error);
  r->deployment = std::move(deployment.settings);

  r->store = &r->memory;
  if (progress) {
    for (const engine::SettingEntry& e : *progress) r->memory.set(e.key, e.value);
  } else if (!o.dataDir.empty()) {
    std::string error;
    r->sqlite = platform::SqliteSettingsStore::open(
        o.dataDir, [&err](const std::string& line) { err << line << "\n"; }, error);
    if (!r->sqlite) return refuse(error);
    r->store = r->sqlite.get();
  }

  // The boot scene picks the first run's song itself; elsewhere the run plays the stored one.
  const int song = o.song.value_or(r->store->getInt(prefs_key::kMusicPlay));
  const bool songMatters = o.song || o.scene == 2;
  if (songMatters && (song < 0 || song >= count))
    return refuse("song " + std::to_string(song) + " is not in the catalogue " +
                  o.catalogue.string() + " (it has " + std::to_string(count) + " songs, 0 to " +
                  std::to_string(count - 1) + ")");
  const Song* chosen =
      song >= 0 && song < count ? &r->songs->songs[static_cast<std::size_t>(song)] : nullptr;
  if (songMatters && chosen && !chosen->hasPlayableAudio())
    return refuse(songNamed(*chosen, song) + " cannot be played: " + whyNotPlayable(*chosen, song));

  if (o.events == "-") {
    r->events = &out;
  } else if (!o.events.empty()) {
    r->eventsFile.open(o.events);
    if (!r->eventsFile) return refuse("cannot write the event stream to '" + o.events + "'");
    r->events = &r->eventsFile;
  }

  if (!o.analyticsLog.empty()) {
    r->analyticsFile.open(o.analyticsLog);
    if (!r->analyticsFile)
      return refuse("cannot write the analytics log to '" + o.analyticsLog.string() + "'");
    r->analytics = &r->analyticsFile;
  }
  return r;
}

std::string unwrittenFile(std::ofstream& file, std::string_view what,
                          const std::filesystem::path& path) {
  if (!file.is_open()) return {};
  file.flush();
  if (file) return {};
  return "cannot write the whole of " + std::string(what) + " to '" + path.string() +
         "' (the disk is full, or the file may not grow); what it holds is incomplete";
}

std::string unwrittenOutput(GameRequest& r, const GameOptions& o) {
  if (std::string why = unwrittenFile(r.eventsFile, "the event stream", o.events); !why.empty())
    return why;
  return unwrittenFile(r.analyticsFile, "the analytics log", o.analyticsLog);
}

}  // namespace pulserun
