#include "app/simulation.h"

#include <algorithm>
#include <cmath>

#include "app/game_setup.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/ui_rect.h"
#include "run/control_main.h"
#include "scenes/list_song_scene.h"
#include "services/analytics_json.h"
#include "services/send_event_firebase.h"
#include "ui/ui_gameplay_controller.h"

namespace pulserun {

namespace {

// The control bound to `handler` that a player could tap now: shown, usable, on screen and not
// covered by anything else. Returns its screen centre.
std::optional<engine::vec2> tappable(engine::World& world, engine::PointerDispatcher& pointer,
                                     const std::string& handler, std::optional<int> row) {
  for (engine::Button* b : engine::findButtonsBoundTo(world, handler, row)) {
    // A control shows from its scene's first frame on, once its start step has run.
    if (!b->canBeUsed() || !b->started()) continue;
    auto* rect = b->object().getComponent<engine::UiRect>();
    if (!rect) continue;
    engine::Rect r = rect->screenRect();
    engine::vec2 c = r.center();
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(world.screen().width) ||
        c.y > static_cast<float>(world.screen().height))
      continue;
    if (pointer.targetAt(c) != &b->object()) continue;
    return c;
  }
  return std::nullopt;
}

engine::PointerDispatcher* findPointer(engine::World& world) {
  for (engine::SceneObject* root : world.roots())
    if (auto* p = root->getComponentInChildren<engine::PointerInput>()) return &p->dispatcher();
  return nullptr;
}

}  // namespace

bool SimPlatform::openUrl(const std::string& url) {
  stream_.write("open_url", nlohmann::ordered_json{{"url", url}});
  return RecordingPlatformServices::openUrl(url);
}

Simulation::Simulation(const SimOptions& o, std::ostream* events)
    : o_(o), stream_(events, world_), platform_(stream_), bot_(o.autoplay) {}

Simulation::~Simulation() {
  SendEventFirebase::setSink({});
}

void Simulation::listen(std::ostream* analytics) {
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
      ControlMain* main = ControlMain::ins;
      result_ = main && main->win && !main->checkDie ? "win" : "dead";
      // A second more lets the result panel award and store its stars.
      if (!o_.until && !stopAt_) stopAt_ = world_.time().time() + 1.0;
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
    botTapped_ = false;
    stream_.write("scene", nlohmann::ordered_json{{"index", index}});
  };
}

SimResult Simulation::run(std::shared_ptr<DataSong> songs, engine::SettingsStore* store,
                          std::deque<platform::ScriptedAction> script,
                          DeploymentSettings deployment, std::ostream* analytics) {
  script_ = std::move(script);
  world_.random().reseed(o_.seed);
  world_.setPlatform(platform_);
  if (store) world_.setSettings(*store);
  listen(analytics);

  LocalAdNetwork::Options adOptions;
  adOptions.mode = o_.ads;
  ads_ =
      std::make_shared<LocalAdNetwork>([this] { return world_.time().unscaledTime(); }, adOptions);
  world_.beforeFrame = [this](engine::World& w) {
    ads_->settle(w.time().unscaledTime());
    feedInput();
  };

  installPersistentObjects(world_, std::move(songs), {ads_, std::move(deployment)});
  registerScenes(world_);
  if (o_.song) PlayerPrefsController::setMusicPlay(*o_.song);
  world_.loadSceneNow(o_.scene);

  std::size_t nextHitch = 0;
  auto hitches = o_.hitches;
  std::sort(hitches.begin(), hitches.end());
  bool reachedLimit = false;
  while (!done_) {
    if (platform_.quitRequested) {
      stream_.write("quit");
      break;
    }
    double now = world_.time().time();
    if (o_.until && now + 1e-9 >= *o_.until) break;
    if (stopAt_ && now + 1e-9 >= *stopAt_) break;
    if (!o_.until && now + 1e-9 >= o_.limit) {
      reachedLimit = true;
      stream_.write("limit", nlohmann::ordered_json{{"seconds", o_.limit}});
      break;
    }
    if (nextHitch < hitches.size() && now + 1e-9 >= hitches[nextHitch].first) {
      world_.advance(hitches[nextHitch++].second);
    } else {
      world_.advance(o_.step);  // a long frame is split like a hitch
    }
  }
  world_.events().setListener({});
  SendEventFirebase::setSink({});
  SimResult result{summary(), reachedLimit, std::nullopt};
  if (!script_.empty()) result.unplayedLine = script_.front().line;
  return result;
}

void Simulation::feedInput() {
  const double now = world_.time().time();
  world_.input().setKey(engine::Key::Back, false);
  // A full-screen ad covers every control.
  const bool adOnScreen = ads_->shownAd().has_value();
  std::optional<engine::Touch> scripted = playScript(now, adOnScreen);
  if (o_.bot && pointer_ && !adOnScreen) botTapsToPlay(now);
  world_.input().setTouches(touchesThisFrame(scripted));
}

std::optional<engine::Touch> Simulation::playScript(double now, bool adOnScreen) {
  std::optional<engine::Touch> touch;
  while (!script_.empty()) {
    platform::ScriptedAction& a = script_.front();
    if (a.t > now + 1e-9) break;
    switch (a.kind) {
      case platform::ScriptedAction::Kind::Touch:
        touch = scriptedTouch(a);
        break;
      case platform::ScriptedAction::Kind::Key:
        scriptedKey(a);
        break;
      case platform::ScriptedAction::Kind::Click:
        if (!scriptedClick(a, adOnScreen)) return touch;  // waits until the control shows
        break;
    }
    script_.pop_front();
  }
  return touch;
}

engine::Touch Simulation::scriptedTouch(const platform::ScriptedAction& a) {
  engine::Touch t;
  t.phase = a.phase;
  t.position = a.position;
  scriptFinger_ = a.phase == engine::TouchPhase::Began || a.phase == engine::TouchPhase::Moved ||
                  a.phase == engine::TouchPhase::Stationary;
  lastScripted_ = t;
  return t;
}

void Simulation::scriptedKey(const platform::ScriptedAction& a) {
  stream_.write("key", nlohmann::ordered_json{{"line", a.line}});
  // The back key closes a full-screen ad first, as on a phone.
  if (ads_->shownAd())
    ads_->closeShownAd();
  else
    world_.input().setKey(a.key, true);
}

bool Simulation::scriptedClick(const platform::ScriptedAction& a, bool adOnScreen) {
  auto at = pointer_ && !adOnScreen ? tappable(world_, *pointer_, a.handler, a.row) : std::nullopt;
  if (!at && !a.timed) return false;
  nlohmann::ordered_json f{{"handler", a.handler}, {"line", a.line}};
  if (a.row) f["row"] = *a.row;
  if (at) {
    stream_.write("click", f);
    pointer_->tap(*at);
  } else {
    stream_.write("click_missed", f);
  }
  return true;
}

void Simulation::botTapsToPlay(double now) {
  // A bot taps to play once a scene, as soon as the control is on screen; on the song list it
  // lets the last song's preview play for a second first. A tap that starts nothing (a stored
  // song that cannot be played) is not repeated: the bot waits, as a player would.
  if (botTapped_) return;
  const bool onList = world_.scenes().activeBuildIndex() == scenes::kListSongScene;
  if (onList && now - sceneLoadedAt_ < 1.0) return;
  const char* play = onList ? "btnCenterClick" : "CLickToPlay";
  if (auto at = tappable(world_, *pointer_, play, std::nullopt)) {
    stream_.write("click", nlohmann::ordered_json{{"handler", play}, {"bot", true}});
    pointer_->tap(*at);
    botTapped_ = true;
  }
}

std::vector<engine::Touch> Simulation::touchesThisFrame(std::optional<engine::Touch> scripted) {
  // A scripted finger takes over from the bot, and holds its place between lines.
  if (scripted) return {*scripted};
  if (scriptFinger_) {
    engine::Touch held = lastScripted_;
    held.phase = engine::TouchPhase::Stationary;
    return {held};
  }
  if (auto t = bot_.steer(world_)) return {*t};
  return {};
}

nlohmann::ordered_json Simulation::summary() {
  ControlMain* main = ControlMain::ins;
  UIGamePlayController* hud = UIGamePlayController::Instance;
  nlohmann::ordered_json s;
  s["song"] = PlayerPrefsController::MusicPlay();
  s["seed"] = o_.seed;
  s["frames"] = world_.time().frameCount();
  s["seconds"] = std::round(world_.time().time() * 1e6) / 1e6;
  s["score"] = hud ? hud->score : 0;
  if (result_.empty()) result_ = main && main->checkDie && deaths_ > 0 ? "dead" : "running";
  s["result"] = result_;
  s["fillPersent"] = engine::event::asWritten(hud ? hud->fillPersent : 0.0f);
  s["arrivals"] = arrivals_;
  s["deaths"] = deaths_;
  return s;
}

}  // namespace pulserun
