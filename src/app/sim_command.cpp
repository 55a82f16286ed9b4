#include "app/sim_command.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>

#include "app/autoplay_bot.h"
#include "app/event_stream.h"
#include "app/game_setup.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/ui_rect.h"
#include "engine/world.h"
#include "platform/input_script.h"
#include "platform/sqlite_settings_store.h"
#include "run/control_main.h"
#include "run/run_events.h"
#include "ui/ui_gameplay_controller.h"

namespace pulserun {

namespace {

const char* kUsage =
    "usage: pulserun sim [options]\n"
    "\n"
    "Runs the game headless, in fixed steps, the same for the same seed and input.\n"
    "  --scene N          the scene to start in (default 0; 2 is the run)\n"
    "  --song N           the catalogue song to play, stored under \"musicplay\" first\n"
    "  --catalogue FILE   the song catalogue (default: the one the game plays)\n"
    "  --data-dir DIR     the progress store's folder (default: a fresh store in memory)\n"
    "  --seed S           the random seed (default 1)\n"
    "  --step SECONDS     the frame step (default 1/60)\n"
    "  --until SECONDS    stop at this simulated time (default: at the run's result)\n"
    "  --hitch T:D        one real frame of D seconds at time T (may be repeated)\n"
    "  --autoplay MODE    a bot: none (does not steer), perfect, good or die; every bot taps\n"
    "                     to play as soon as it can (without --autoplay the script taps)\n"
    "  --input FILE       scripted input, JSON lines (see docs/simulator.md)\n"
    "  --events FILE      the event stream, JSON lines ('-' for standard output)\n";

struct Options {
  int scene = 0;
  std::optional<int> song;
  std::filesystem::path catalogue;
  std::filesystem::path dataDir;
  std::uint64_t seed = 1;
  double step = 1.0 / 60.0;
  std::optional<double> until;
  std::vector<std::pair<double, double>> hitches;
  Autoplay autoplay = Autoplay::None;
  bool bot = false;  // --autoplay given: a bot plays, and taps to play
  std::filesystem::path input;
  std::string events;
};

bool parseNumber(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool parseInt(const std::string& text, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// Returns an error text, empty when the arguments are good.
std::string parseOptions(const std::vector<std::string>& args, Options& o, bool& help) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      return {};
    }
    auto value = [&](std::string& v) -> bool {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    double d = 0;
    if (a == "--scene") {
      if (!value(v) || !parseInt(v, n) || n < 0 || n > 3)
        return "--scene takes a build index, 0 to 3";
      o.scene = static_cast<int>(n);
    } else if (a == "--song") {
      if (!value(v) || !parseInt(v, n) || n < 0) return "--song takes a catalogue index, 0 or more";
      o.song = static_cast<int>(n);
    } else if (a == "--catalogue") {
      if (!value(v)) return "--catalogue needs a file";
      o.catalogue = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return "--data-dir needs a folder";
      o.dataDir = v;
    } else if (a == "--seed") {
      if (!value(v) || !parseInt(v, n) || n < 0) return "--seed takes a whole number, 0 or more";
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--step") {
      if (!value(v) || !parseNumber(v, d) || d <= 0 || d > 1)
        return "--step takes seconds, more than 0 and at most 1";
      o.step = d;
    } else if (a == "--until") {
      if (!value(v) || !parseNumber(v, d) || d < 0) return "--until takes seconds, 0 or more";
      o.until = d;
    } else if (a == "--hitch") {
      double t = 0, len = 0;
      auto colon = value(v) ? v.find(':') : std::string::npos;
      if (colon == std::string::npos || !parseNumber(v.substr(0, colon), t) ||
          !parseNumber(v.substr(colon + 1), len) || t < 0 || len <= 0)
        return "--hitch takes T:D, a time and a frame length in seconds (e.g. 12.5:0.2)";
      o.hitches.emplace_back(t, len);
    } else if (a == "--autoplay") {
      if (!value(v) || !parseAutoplay(v, o.autoplay))
        return "--autoplay takes none, perfect, good or die";
      o.bot = true;
    } else if (a == "--input") {
      if (!value(v)) return "--input needs a file";
      o.input = v;
    } else if (a == "--events") {
      if (!value(v)) return "--events needs a file, or - for standard output";
      o.events = v;
    } else {
      return "unknown argument '" + a + "'";
    }
  }
  return {};
}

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

class Simulation {
 public:
  Simulation(const Options& o, std::ostream* events)
      : o_(o), stream_(events, world_), bot_(o.autoplay) {}

  int run(std::shared_ptr<DataSong> songs, engine::SettingsStore* store,
          std::deque<platform::ScriptedAction> script, std::ostream& out) {
    script_ = std::move(script);
    world_.random().reseed(o_.seed);
    world_.setPlatform(platform_);
    if (store) world_.setSettings(*store);
    world_.log().addObserver([this](const std::string& line) {
      stream_.write("log", nlohmann::ordered_json{{"line", line}});
    });
    world_.settings().setWriteObserver(
        [this](const std::string& key, const engine::SettingValue& v) {
          nlohmann::ordered_json value;
          if (auto* i = std::get_if<std::int32_t>(&v))
            value = *i;
          else
            value = std::get<std::string>(v);
          stream_.write("prefs", nlohmann::ordered_json{{"key", key}, {"value", value}});
        });
    run_events::setListener([this](const std::string& event, const run_events::Fields& f) {
      if (event == "arrival") ++arrivals_;
      if (event == "death") ++deaths_;
      stream_.write(event, f);
    });
    world_.scenes().onSceneLoaded = [this](int index) {
      stream_.write("scene", nlohmann::ordered_json{{"index", index}});
      if (UIGamePlayController::Instance)
        UIGamePlayController::Instance->onGameOver = [this] { gameOver(); };
    };
    world_.beforeFrame = [this](engine::World&) { feedInput(); };

    installPersistentObjects(world_, std::move(songs));
    registerScenes(world_);
    if (o_.song) PlayerPrefsController::setMusicPlay(*o_.song);
    world_.loadSceneNow(o_.scene);

    std::size_t nextHitch = 0;
    auto hitches = o_.hitches;
    std::sort(hitches.begin(), hitches.end());
    while (!done_ && !platform_.quitRequested) {
      double now = world_.time().time();
      if (o_.until && now + 1e-9 >= *o_.until) break;
      if (nextHitch < hitches.size() && now + 1e-9 >= hitches[nextHitch].first) {
        world_.advance(hitches[nextHitch++].second);
      } else {
        world_.step(o_.step);
      }
      if (world_.time().frameCount() > 60 * 60 * 60) break;  // an hour of game: give up
    }
    run_events::setListener({});
    summary(out);
    return 0;
  }

 private:
  void gameOver() {
    ControlMain* main = ControlMain::ins;
    UIGamePlayController* hud = UIGamePlayController::Instance;
    result_ = main && main->win && !main->checkDie ? "win" : "dead";
    stream_.write("gameover", nlohmann::ordered_json{{"score", hud ? hud->score : 0},
                                                     {"fillPersent", hud ? hud->fillPersent : 0}});
    if (!o_.until) done_ = true;
  }

  void feedInput() {
    engine::Input& input = world_.input();
    double now = world_.time().time();
    engine::PointerDispatcher* pointer = findPointer(world_);
    input.setKey(engine::Key::Back, false);

    std::optional<engine::Touch> scripted;
    while (!script_.empty()) {
      platform::ScriptedAction& a = script_.front();
      if (a.t > now + 1e-9) break;
      if (a.kind == platform::ScriptedAction::Kind::Touch) {
        engine::Touch t;
        t.phase = a.phase;
        t.position = a.position;
        scripted = t;
        scriptFinger_ = a.phase == engine::TouchPhase::Began ||
                        a.phase == engine::TouchPhase::Moved ||
                        a.phase == engine::TouchPhase::Stationary;
        lastScripted_ = t;
      } else if (a.kind == platform::ScriptedAction::Kind::Key) {
        input.setKey(a.key, true);
        stream_.write("key", nlohmann::ordered_json{{"line", a.line}});
      } else {
        auto at = pointer ? tappable(world_, *pointer, a.handler, a.row) : std::nullopt;
        if (!at && !a.timed) break;  // waits until the control shows
        nlohmann::ordered_json f{{"handler", a.handler}, {"line", a.line}};
        if (a.row) f["row"] = *a.row;
        if (at) {
          stream_.write("click", f);
          pointer->tap(*at);
        } else {
          stream_.write("click_missed", f);
        }
      }
      script_.pop_front();
    }

    // Every bot taps to play as soon as the control is on screen.
    if (o_.bot && pointer)
      if (auto at = tappable(world_, *pointer, "CLickToPlay", std::nullopt)) {
        stream_.write("click", nlohmann::ordered_json{{"handler", "CLickToPlay"}, {"bot", true}});
        pointer->tap(*at);
      }

    std::vector<engine::Touch> touches;
    if (scripted) {
      touches.push_back(*scripted);
    } else if (scriptFinger_) {
      engine::Touch held = lastScripted_;
      held.phase = engine::TouchPhase::Stationary;
      touches.push_back(held);
    } else if (auto t = bot_.steer(world_)) {
      touches.push_back(*t);
    }
    input.setTouches(std::move(touches));
  }

  void summary(std::ostream& out) {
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
    s["fillPersent"] = hud ? hud->fillPersent : 0.0f;
    s["arrivals"] = arrivals_;
    s["deaths"] = deaths_;
    out << s.dump() << "\n";
  }

  const Options& o_;
  engine::World world_;
  engine::RecordingPlatformServices platform_;
  EventStream stream_;
  AutoplayBot bot_;
  std::deque<platform::ScriptedAction> script_;
  bool scriptFinger_ = false;
  engine::Touch lastScripted_;
  bool done_ = false;
  std::string result_;
  int arrivals_ = 0;
  int deaths_ = 0;
};

}  // namespace

int simCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  bool help = false;
  if (std::string why = parseOptions(args, o, help); !why.empty()) {
    err << "pulserun sim: " << why << "\n" << kUsage;
    return 2;
  }
  if (help) {
    out << kUsage;
    return 0;
  }
  if (o.scene != 2) {
    err << "pulserun sim: scene " << o.scene
        << " is not in the game yet; the run scene is --scene 2\n";
    return 2;
  }

  if (o.catalogue.empty()) o.catalogue = defaultCataloguePath();
  CatalogueLoad load = loadGameCatalogue(o.catalogue);
  if (!load.ok) {
    err << "pulserun sim: " << load.error << "\n";
    return 2;
  }
  auto songs = std::make_shared<DataSong>(std::move(load.data));
  int count = static_cast<int>(songs->songs.size());

  std::deque<platform::ScriptedAction> script;
  if (!o.input.empty()) {
    std::ifstream in(o.input);
    if (!in) {
      err << "pulserun sim: cannot read the input script '" << o.input.string() << "'\n";
      return 2;
    }
    auto parsed = platform::parseInputScript(in);
    if (!parsed.ok()) {
      err << "pulserun sim: " << o.input.string() << ": " << parsed.error << "\n";
      return 2;
    }
    script.assign(parsed.actions.begin(), parsed.actions.end());
  }

  std::unique_ptr<platform::SqliteSettingsStore> sqlite;
  engine::MemorySettingsStore memory;
  engine::SettingsStore* store = &memory;
  if (!o.dataDir.empty()) {
    std::string error;
    sqlite = platform::SqliteSettingsStore::open(
        o.dataDir, [&](const std::string& line) { err << line << "\n"; }, error);
    if (!sqlite) {
      err << "pulserun sim: " << error << "\n";
      return 2;
    }
    store = sqlite.get();
  }

  int song = o.song.value_or(store->getInt(prefs_key::kMusicPlay));
  if (song < 0 || song >= count) {
    err << "pulserun sim: song " << song << " is not in the catalogue " << o.catalogue.string()
        << " (it has " << count << " songs, 0 to " << count - 1 << ")\n";
    return 2;
  }
  const Song& chosen = songs->songs[static_cast<std::size_t>(song)];
  if (!chosen.playable || !chosen.audio) {
    err << "pulserun sim: song " << song << " \"" << chosen.s_Name << "\" cannot be played: "
        << (chosen.errors.empty() ? std::string("it has no audio") : chosen.errors.front()) << "\n";
    return 2;
  }
  o.song = song;

  std::ofstream eventsFile;
  std::ostream* events = nullptr;
  if (o.events == "-") {
    events = &out;
  } else if (!o.events.empty()) {
    eventsFile.open(o.events);
    if (!eventsFile) {
      err << "pulserun sim: cannot write the event stream to '" << o.events << "'\n";
      return 2;
    }
    events = &eventsFile;
  }

  Simulation sim(o, events);
  return sim.run(songs, store, std::move(script), out);
}

}  // namespace pulserun
