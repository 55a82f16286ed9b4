#include "app/game_session.h"

#include <cmath>
#include <utility>

#include "app/default_control.h"
#include "app/game_setup.h"
#include "app/live_song_import.h"
#include "app/tappable_control.h"
#include "catalogue/player_catalogue.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/ui_events.h"
#include "run/base/sync_rule.h"
#include "run/controller/control_main.h"
#include "run/current_run.h"
#include "run/flow/pause_menu.h"
#include "run/flow/run_record.h"
#include "run/hud/ui_gameplay_controller.h"
#include "services/analytics_json.h"
#include "services/send_event_firebase.h"
#include "song_list/list_song_scene.h"
#include "widgets/notice_overlay.h"
#include "widgets/screen_notice.h"

namespace pulserun {

namespace {

const char* menuKeyName(engine::Key key) {
  switch (key) {
    case engine::Key::Up:
      return "up";
    case engine::Key::Down:
      return "down";
    case engine::Key::Left:
      return "left";
    case engine::Key::Right:
      return "right";
    default:
      return "back";
  }
}

// Scripts give their touches on the 1080x1920 reference canvas; a screen of another size gets
// them scaled to it.
constexpr float kScriptWidth = 1080.0f;
constexpr float kScriptHeight = 1920.0f;

}  // namespace

void SessionPlatform::quit() {
  RecordingPlatformServices::quit();
  if (device_) device_->quit();
}

bool SessionPlatform::openUrl(const std::string& url) {
  stream_.write("open_url", nlohmann::ordered_json{{"url", url}});
  // The request is recorded even when a device handles it, but the device's answer is the one
  // returned.
  const bool recorded = RecordingPlatformServices::openUrl(url);
  return device_ ? device_->openUrl(url) : recorded;
}

void SessionPlatform::vibrate(int milliseconds) {
  RecordingPlatformServices::vibrate(milliseconds);
  if (device_) device_->vibrate(milliseconds);
}

GameSession::GameSession(const GameOptions& o, std::ostream* events, AdTiming ads,
                         engine::PlatformServices* device)
    : o_(o),
      stream_(events, world_),
      platform_(stream_, device),
      bot_(o.autoplay),
      adTiming_(ads) {}

GameSession::~GameSession() {
  stopListening();
  if (importer_) world_.appServices().withdraw<SongImporter>(*importer_);
  world_.appServices().withdraw<FirstRunHelp>(firstRunHelp_);
}

void GameSession::setAdCloseButton(AdCloseButton closeButton) {
  adCloseButton_ = std::move(closeButton);
}

void GameSession::listen(std::ostream* analytics) {
  world_.log().addObserver([this](const std::string& line) {
    stream_.write("log", nlohmann::ordered_json{{"line", line}});
  });
  world_.settings().setWriteObserver([this](const std::string& key, const engine::SettingValue& v) {
    nlohmann::ordered_json value;
    if (auto* i = std::get_if<std::int32_t>(&v))
      value = *i;
    else
      value = std::get<std::string>(v);
    stream_.write("prefs", nlohmann::ordered_json{{"key", key}, {"value", value}});
  });
  world_.events().setListener([this](const std::string& event, const engine::event::Fields& f) {
    if (event == "arrival") ++arrivals_;
    if (event == "death") ++deaths_;
    if (event == "result") {
      const RunParts* run = currentRun(world_);
      const RunState* state = run ? &run->controller.state() : nullptr;
      result_ = state && state->won && !state->dead ? "win" : "dead";
      if (!resultSettledAt_) resultSettledAt_ = world_.time().time() + 1.0;
    }
    stream_.write(event, f);
  });
  SendEventFirebase::setSink([this, analytics](const AnalyticsEvent& e) {
    nlohmann::ordered_json j = analyticsEventJson(e);
    stream_.write("analytics", j);
    if (analytics) *analytics << j.dump() << "\n" << std::flush;
  });
  world_.scenes().onSceneLoaded = [this](int index) {
    sceneLoadedAt_ = world_.time().time();
    pointer_ = findPointer(world_);
    run_ = currentRun(world_);
    bot_.follow(run_);
    botTapped_ = false;
    stream_.write("scene", nlohmann::ordered_json{{"index", index}});
  };
}

void GameSession::start(std::shared_ptr<DataSong> songs, engine::SettingsStore* store,
                        std::deque<ScriptedAction> script, DeploymentSettings deployment,
                        std::ostream* analytics) {
  script_ = std::move(script);
  world_.random().reseed(o_.seed);
  world_.setPlatform(platform_);
  if (store) world_.setSettings(*store);
  // Stored as the player's choice would be, before anything listens, so the event stream holds
  // the run alone.
  if (o_.sync) world_.settings().setString(kSyncRuleKey, syncRuleName(*o_.sync));
  firstRunHelp_.offered = o_.howToPlay;
  world_.appServices().provide<FirstRunHelp>(firstRunHelp_);
  listen(analytics);

  LocalAdNetwork::Options adOptions;
  adOptions.mode = o_.ads;
  adOptions.closeAtEnd = adTiming_.closeAtEnd;
  if (adTiming_.steadyClock) {
    adOptions.freeRunning = true;
    ads_ = std::make_shared<LocalAdNetwork>(LocalAdNetwork::steadyClock(), adOptions);
  } else {
    ads_ = std::make_shared<LocalAdNetwork>([this] { return world_.time().unscaledTime(); },
                                            adOptions);
  }

  // The player's music imports into their data folder; a game without one imports nothing.
  if (!o_.dataDir.empty()) {
    importer_ = std::make_unique<LiveSongImport>(
        songs, o_.catalogue.empty() ? defaultCataloguePath() : o_.catalogue, o_.dataDir);
    world_.appServices().provide<SongImporter>(*importer_);
  }
  installPersistentObjects(world_, std::move(songs), {ads_, std::move(deployment)});
  // Off a steady clock the session repeats exactly, so the beat-map screen waits for its workers.
  if (!o_.dataDir.empty()) {
    beatMapFiles_ =
        std::make_unique<BeatMapFiles>(playerCataloguePath(o_.dataDir), !adTiming_.steadyClock);
    world_.appServices().provide<BeatMapSongs>(*beatMapFiles_);
  }
  notice_ = &scenes::buildNoticeOverlay(world_);
  registerScenes(world_);
  if (o_.song) PlayerPrefsController::setMusicPlay(*o_.song);
  // --song also names the song of the beat-map screen when the game starts on it.
  if (o_.song && o_.scene == scenes::kBeatMapScene) PlayerPrefsController::setBeatMapSong(*o_.song);
  world_.loadSceneNow(o_.scene);
}

void GameSession::advance(const engine::StepPlan& plan, const PlayerInput& player) {
  world_.advance(plan, [this, &player] { feedInput(player); });
}

void GameSession::stopListening() {
  world_.events().setListener({});
  // The progress store may outlive the session (a window's store is the player's).
  world_.settings().setWriteObserver({});
  SendEventFirebase::setSink({});
}

std::optional<int> GameSession::unplayedLine() const {
  // The front entry is the oldest one not yet played, since playScript removes entries only once
  // they are done.
  if (script_.empty()) return std::nullopt;
  return script_.front().line;
}

void GameSession::showNotice(const std::string& text) {
  // Not in the event stream: what the notice answers (the window's mute key) is no part of a
  // replay, which must write the same stream as the session it was recorded from.
  notice_->show(text);
}

void GameSession::feedInput(const PlayerInput& player) {
  // The ad events due by this step land in it, whatever thread they are raised on.
  if (!adTiming_.steadyClock) ads_->settle(world_.time().unscaledTime());
  const double now = world_.time().time();
  for (engine::Key key :
       {engine::Key::Back, engine::Key::Enter, engine::Key::Up, engine::Key::Down,
        engine::Key::Left, engine::Key::Right, engine::Key::Backspace, engine::Key::Pause})
    world_.input().setKey(key, false);
  world_.input().setWheel({});
  world_.input().setDroppedPaths({});
  // A full-screen ad covers every control.
  const bool adOnScreen = ads_->shownAd().has_value();
  std::optional<engine::Touch> scripted = playScript(now, adOnScreen);
  std::vector<engine::Touch> playerTouched = playerTouches(player, adOnScreen);
  if (o_.bot && pointer_ && !adOnScreen) botTapsToPlay(now);
  if (!playerTouched.empty()) {
    playerTookOver_ = true;
    world_.input().setTouches(std::move(playerTouched));
    return;
  }
  world_.input().setTouches(touchesThisFrame(scripted));
}

std::optional<engine::Touch> GameSession::playScript(double now, bool adOnScreen) {
  std::optional<engine::Touch> touch;
  while (!script_.empty()) {
    ScriptedAction& action = script_.front();
    if (action.t > now + 1e-9) break;
    switch (action.kind) {
      case ScriptedAction::Kind::Touch:
        touch = scriptedTouch(action);
        break;
      case ScriptedAction::Kind::Key:
        scriptedKey(action);
        break;
      case ScriptedAction::Kind::Drop:
        dropped(action.paths, {{"line", action.line}});
        break;
      case ScriptedAction::Kind::Click:
        if (!scriptedClick(action, adOnScreen)) return touch;  // waits until the control shows
        break;
    }
    script_.pop_front();
  }
  return touch;
}

engine::Touch GameSession::scriptedTouch(const ScriptedAction& action) {
  engine::Touch touch;
  touch.phase = action.phase;
  touch.position =
      action.position * engine::vec2(static_cast<float>(world_.screen().width) / kScriptWidth,
                                     static_cast<float>(world_.screen().height) / kScriptHeight);
  scriptFingerDown_ = action.phase == engine::TouchPhase::Began ||
                      action.phase == engine::TouchPhase::Moved ||
                      action.phase == engine::TouchPhase::Stationary;
  lastScriptedTouch_ = touch;
  return touch;
}

void GameSession::scriptedKey(const ScriptedAction& action) {
  stream_.write("key", nlohmann::ordered_json{{"line", action.line}});
  // The back key closes a full-screen ad first, as on a phone.
  if (ads_->shownAd())
    ads_->closeShownAd();
  else
    world_.input().setKey(action.key, true);
}

bool GameSession::scriptedClick(const ScriptedAction& action, bool adOnScreen) {
  auto at = pointer_ && !adOnScreen ? tappable(world_, *pointer_, action.handler, action.row)
                                    : std::nullopt;
  if (!at && !action.timed) return false;
  nlohmann::ordered_json fields{{"handler", action.handler}, {"line", action.line}};
  if (action.row) fields["row"] = *action.row;
  if (at) {
    stream_.write("click", fields);
    pointer_->tap(*at);
  } else {
    stream_.write("click_missed", fields);
  }
  return true;
}

void GameSession::dropped(const std::vector<std::string>& paths, nlohmann::ordered_json fields) {
  fields["paths"] = paths.size();
  stream_.write("drop", fields);
  // Songs are imported on the song list, where they appear as they are added; a drop on a run
  // would load the machine under the player's game.
  if (world_.scenes().activeBuildIndex() != scenes::kListSongScene) {
    notice_->show(kDropOnListNotice);
    return;
  }
  std::vector<std::string> all = world_.input().droppedPaths();
  all.insert(all.end(), paths.begin(), paths.end());
  world_.input().setDroppedPaths(std::move(all));
}

void GameSession::botTapsToPlay(double now) {
  // A bot taps to play once a scene, as soon as the control is on screen; on the song list it
  // lets the last song's preview play for a second first. A tap that starts nothing (a stored
  // song that cannot be played) is not repeated: the bot waits, as a player would.
  if (botTapped_) return;
  const bool onList = world_.scenes().activeBuildIndex() == scenes::kListSongScene;
  if (onList && now - sceneLoadedAt_ < 1.0) return;
  // The first run's how-to-play card (shown to a bot only when asked) is closed first.
  if (auto card = tappable(world_, *pointer_, "btnHowToPlayClick", std::nullopt)) {
    stream_.write("click", nlohmann::ordered_json{{"handler", "btnHowToPlayClick"}, {"bot", true}});
    pointer_->tap(*card);
    return;
  }
  const char* play = onList ? "btnCenterClick" : "CLickToPlay";
  if (auto at = tappable(world_, *pointer_, play, std::nullopt)) {
    stream_.write("click", nlohmann::ordered_json{{"handler", play}, {"bot", true}});
    pointer_->tap(*at);
    botTapped_ = true;
  }
}

std::vector<engine::Touch> GameSession::playerTouches(const PlayerInput& player, bool adOnScreen) {
  if (!player) return {};
  engine::PlayerStep step = player(world_.time().unscaledDeltaTime());
  // Over a full-screen ad the back key and the close button close it, and nothing else is
  // touched.
  if (adOnScreen) {
    if (step.backPresses > 0)
      ads_->closeShownAd();
    else
      closeAdAt(step.touches);
    return {};
  }
  world_.input().setWheel(step.wheel);
  if (!step.droppedPaths.empty()) dropped(step.droppedPaths, {{"player", true}});
  const std::pair<int, engine::Key> menuKeys[] = {{step.backPresses, engine::Key::Back},
                                                  {step.upPresses, engine::Key::Up},
                                                  {step.downPresses, engine::Key::Down},
                                                  {step.leftPresses, engine::Key::Left},
                                                  {step.rightPresses, engine::Key::Right}};
  // A key reaches the game held for one step a press: presses that come together (keys
  // tapped quickly, a held key's repeats, a slow frame) wait for the steps after, so none is
  // lost.
  for (const auto& [presses, key] : menuKeys) pendingMenuPresses_[key] += std::max(presses, 0);
  for (auto& [key, pending] : pendingMenuPresses_) {
    if (pending <= 0) continue;
    --pending;
    stream_.write("key", nlohmann::ordered_json{{"key", menuKeyName(key)}, {"player", true}});
    world_.input().setKey(key, true);
  }
  // A run pauses when the game loses the focus, and at the pause key; a gamepad's Start is the
  // pause key where there is a run to pause, and confirms elsewhere.
  PauseMenu* pause = run_ ? &run_->pauseMenu : nullptr;
  if (step.focusLost && pause) {
    stream_.write("focus_lost", nlohmann::ordered_json{{"player", true}});
    pause->open();
  }
  const bool pauseKeyWorks = pause && pause->answersPauseKey();
  const int pauseKeyPresses = step.pausePresses + (pauseKeyWorks ? step.startPresses : 0);
  if (pauseKeyPresses > 0 && pause) {
    stream_.write("key", nlohmann::ordered_json{{"key", "pause"}, {"player", true}});
    world_.input().setKey(engine::Key::Pause, true);
  }
  if (!pauseKeyWorks) step.confirmPresses += step.startPresses;
  // Confirm and reset press the screen's default and reset controls; a menu's focused row reads
  // them as Enter, a folder list's reset as Backspace (up to the parent folder).
  if (step.confirmPresses > 0) world_.input().setKey(engine::Key::Enter, true);
  if (step.resetPresses > 0) world_.input().setKey(engine::Key::Backspace, true);
  const std::pair<int, KeyControl> keys[] = {{step.confirmPresses, KeyControl::Confirm},
                                             {step.retryPresses, KeyControl::Retry},
                                             {step.resetPresses, KeyControl::Reset}};
  for (const auto& [presses, key] : keys) {
    if (presses <= 0 || !pointer_) continue;
    if (auto control = keyControl(key, world_, *pointer_)) {
      stream_.write("click",
                    nlohmann::ordered_json{{"handler", control->handler}, {"player", true}});
      pointer_->tap(control->centre);
    }
  }
  return std::move(step.touches);
}

void GameSession::closeAdAt(const std::vector<engine::Touch>& touches) {
  if (!adCloseButton_) return;
  const auto [x, y, width, height] = adCloseButton_();
  for (const engine::Touch& touch : touches) {
    if (touch.phase != engine::TouchPhase::Began) continue;
    if (touch.position.x >= x && touch.position.x <= x + width && touch.position.y >= y &&
        touch.position.y <= y + height) {
      ads_->closeShownAd();
      return;
    }
  }
}

std::vector<engine::Touch> GameSession::touchesThisFrame(std::optional<engine::Touch> scripted) {
  // A scripted finger takes over from the bot, and holds its place between lines.
  if (scripted) return {*scripted};
  if (scriptFingerDown_) {
    engine::Touch held = lastScriptedTouch_;
    held.phase = engine::TouchPhase::Stationary;
    return {held};
  }
  if (playerTookOver_) return {};
  if (auto botTouch = bot_.steer(world_)) return {*botTouch};
  return {};
}

nlohmann::ordered_json GameSession::summary() {
  const RunParts* run = currentRun(world_);
  const RunState* state = run ? &run->controller.state() : nullptr;
  const UIGamePlayController* hud = run ? &run->hud : nullptr;
  nlohmann::ordered_json s;
  s["song"] = PlayerPrefsController::MusicPlay();
  s["seed"] = o_.seed;
  s["frames"] = world_.time().frameCount();
  s["seconds"] = std::round(world_.time().time() * 1e6) / 1e6;
  s["score"] = hud ? hud->score() : 0;
  if (result_.empty()) result_ = state && state->dead && deaths_ > 0 ? "dead" : "running";
  s["result"] = result_;
  s["fillPersent"] = engine::event::asWritten(state ? state->completion : 0.0f);
  s["arrivals"] = arrivals_;
  s["deaths"] = deaths_;
  // The run's items: caught Perfect (soda cans among them) or Good, and passed outside a fever.
  const JudgedCounts judged = state ? countJudged(*state) : JudgedCounts{};
  s["judged"] = {{"perfect", judged.perfect}, {"good", judged.good}, {"missed", judged.missed}};
  return s;
}

}  // namespace pulserun
