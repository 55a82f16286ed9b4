#pragma once
// One running game as every driver wires it: a World with its persistent objects, scenes and
// settings, the local ad network, the autoplay bot, scripted input, the event stream with the
// listener that fills it, and the summary line. The headless simulation steps it in fixed steps;
// the window steps it with real frame times and adds the player's input.
//
//   GameSession session(options, &events);
//   session.start(songs, store, script, deployment);
//   while (...) session.advance(engine::planSteps(seconds));
//   session.stopListening();
//   std::cout << session.summary().dump();

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/beat_map_files.h"
#include "app/event_stream.h"
#include "app/game_options.h"
#include "app/input_script.h"
#include "catalogue/song.h"
#include "engine/platform_services.h"
#include "engine/player_step.h"
#include "engine/step_plan.h"
#include "engine/world.h"
#include "game/first_run_help.h"
#include "services/deployment_settings.h"
#include "services/local_ad_network.h"

namespace engine {
class PointerDispatcher;
}
class ScreenNotice;
struct RunParts;

namespace pulserun {

class LiveSongImport;

// The platform as the game sees it in a session: requests are recorded (a quit ends the run), a
// web page opened shows in the event stream, and each request also goes to the device's own
// services when there are any (a window's browser and rumble).
class SessionPlatform : public engine::RecordingPlatformServices {
 public:
  SessionPlatform(EventStream& stream, engine::PlatformServices* device)
      : stream_(stream), device_(device) {}
  void quit() override;
  bool openUrl(const std::string& url) override;
  void vibrate(int milliseconds) override;

 private:
  EventStream& stream_;
  engine::PlatformServices* device_;
};

// How the session's ad network keeps its time and ends its ads.
struct AdTiming {
  // false: the network runs on the World's real time, settled every step, so a run repeats
  // exactly (headless, screenshots); true: on a steady clock of its own, as behind a window,
  // where it goes on while the game is paused.
  bool steadyClock = false;
  // A shown ad closes by itself at its end; otherwise it waits for its close button.
  bool closeAtEnd = true;
};

// Shown when files are dropped on a screen other than the song list.
inline constexpr const char* kDropOnListNotice = "Drop music on the song list to add it";

class GameSession {
 public:
  // The player's input for the coming step of `seconds` (a window's, a replay's); called once per
  // step.
  using PlayerInput = std::function<engine::PlayerStep(double seconds)>;
  // Where a shown ad's close button is, in screen pixels from the bottom-left (x, y, w, h).
  using AdCloseButton = std::function<std::array<float, 4>()>;

  GameSession(const GameOptions& options, std::ostream* events, AdTiming ads = {},
              engine::PlatformServices* device = nullptr);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Where a player (a window's, a replay's) taps to close a shown ad.
  void setAdCloseButton(AdCloseButton closeButton);

  // Builds the game and loads the first scene. `store` may be null: the World's store in memory.
  // `analytics` may be null.
  void start(std::shared_ptr<DataSong> songs, engine::SettingsStore* store,
             std::deque<ScriptedAction> script, DeploymentSettings deployment = {},
             std::ostream* analytics = nullptr);
  // One frame: the World takes the plan's steps, each fed the script, the bot and, when given,
  // the player.
  void advance(const engine::StepPlan& plan, const PlayerInput& player = {});
  // Stops writing the stream; call before the summary.
  void stopListening();

  engine::World& world() { return world_; }
  EventStream& stream() { return stream_; }
  LocalAdNetwork& ads() { return *ads_; }
  bool quitRequested() const { return platform_.quitRequested; }
  // A second after the first result panel opened: it has awarded and stored its stars by then.
  std::optional<double> resultSettledAt() const { return resultSettledAt_; }
  // The first script line still waiting.
  std::optional<int> unplayedLine() const;
  // A short notice over whatever scene is on screen (a window's "Sound off"); after start().
  void showNotice(const std::string& text);
  const ScreenNotice& notice() const { return *notice_; }
  // The import of the player's music into the running game; none without a data folder.
  LiveSongImport* importer() { return importer_.get(); }

  // song, seed, frames, seconds, score, result, fillPersent, arrivals, deaths, judged (perfect,
  // good, missed)
  nlohmann::ordered_json summary();

 private:
  void listen(std::ostream* analytics);
  // A step's input: the ad network settled on the game's time (unless it keeps its own), then
  // the script, the bot and the player.
  void feedInput(const PlayerInput& player);
  std::optional<engine::Touch> playScript(double now, bool adOnScreen);
  engine::Touch scriptedTouch(const ScriptedAction& action);
  void scriptedKey(const ScriptedAction& action);
  // Files and folders dropped on the window (a script's or the player's): the song list's to
  // import; elsewhere a notice says where to drop them.
  void dropped(const std::vector<std::string>& paths, nlohmann::ordered_json fields);
  bool scriptedClick(const ScriptedAction& action, bool adOnScreen);  // false: not yet
  void botTapsToPlay(double now);
  std::vector<engine::Touch> playerTouches(const PlayerInput& player, bool adOnScreen);
  void closeAdAt(const std::vector<engine::Touch>& touches);
  std::vector<engine::Touch> touchesThisFrame(std::optional<engine::Touch> scripted);

  const GameOptions& o_;
  // The beat-map screen's songs (none without a data folder); made before the World, so it
  // outlives the screen's workers.
  std::unique_ptr<BeatMapFiles> beatMapFiles_;
  engine::World world_;
  std::unique_ptr<LiveSongImport> importer_;  // goes before the World, which offers it
  EventStream stream_;
  SessionPlatform platform_;
  AutoplayBot bot_;
  AdTiming adTiming_;
  std::shared_ptr<LocalAdNetwork> ads_;
  std::deque<ScriptedAction> script_;
  AdCloseButton adCloseButton_;
  bool playerTookOver_ = false;                   // the player touched: the bot steers no more
  engine::PointerDispatcher* pointer_ = nullptr;  // the active scene's, found at its load
  const RunParts* run_ = nullptr;                 // the run scene's parts, when it is loaded
  ScreenNotice* notice_ = nullptr;                // on the overlay the session keeps
  bool botTapped_ = false;                        // the bot has tapped to play in this scene
  bool scriptFingerDown_ = false;                 // a scripted touch began and has not ended
  engine::Touch lastScriptedTouch_;
  std::map<engine::Key, int> pendingMenuPresses_;
  FirstRunHelp
      firstRunHelp_;  // offered to the World's services  // a menu key's presses still to be held
  std::optional<double> resultSettledAt_;
  double sceneLoadedAt_ = 0.0;
  std::string result_;
  int arrivals_ = 0;
  int deaths_ = 0;
};

}  // namespace pulserun
