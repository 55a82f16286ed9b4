// What drawing costs: the run scene and the song list drawn at 720×1280 into an offscreen
// framebuffer (SDL's offscreen video driver, so no display is needed), each iteration one game
// frame stepped and drawn, finished with glFinish. Reported: draw calls and triangles per frame
// and the CPU time of building the draw lists from the World.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/autoplay_bot.h"
#include "app/game_setup.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/ui_button.h"
#include "engine/ui_events.h"
#include "engine/world.h"
#include "render/renderer.h"
#include "run/run_scene.h"
#include "song_list/list_song_scene.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// A hidden window's GL context and a framebuffer of the benchmark's size; false when there is
// none to be had.
bool offscreenTarget() {
  static bool made = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window =
        SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window || !SDL_GL_CreateContext(window)) return false;
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }();
  return made;
}

// The game's World at a scene, as the window runs it, with the perfect bot steering.
struct Game {
  engine::World world;
  pulserun::AutoplayBot bot{pulserun::Autoplay::Perfect};

  explicit Game(int scene) {
    world.screen() = {kWidth, kHeight};
    CatalogueLoad load = pulserun::loadGameCatalogue(pulserun::defaultCataloguePath());
    pulserun::installPersistentObjects(world, std::make_shared<DataSong>(std::move(load.data)));
    pulserun::registerScenes(world);
    PlayerPrefsController::setMusicPlay(0);
    world.beforeFrame = [this](engine::World& w) {
      if (auto touch = bot.steer(w))
        w.input().setTouches({*touch});
      else
        w.input().clearTouches();
    };
    world.loadSceneNow(scene);
  }
  void seconds(double s) {
    for (long i = 0; i < std::lround(s / engine::kStepSeconds); ++i)
      world.step(engine::kStepSeconds);
  }
  void tap(const std::string& handler) {
    for (int i = 0; i < 600; ++i) {
      auto buttons = engine::findButtonsBoundTo(world, handler);
      if (!buttons.empty() && buttons[0]->canBeUsed()) {
        buttons[0]->click();
        return;
      }
      world.step(engine::kStepSeconds);
    }
  }
};

void drawFrames(benchmark::State& state, Game& game) {
  render::Renderer renderer;
  std::string error;
  if (!renderer.init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.drawFrame(game.world, kWidth, kHeight);  // uploads and glyphs before timing
  double build = 0.0, calls = 0.0, triangles = 0.0;
  for (auto _ : state) {
    game.world.step(engine::kStepSeconds);
    renderer.drawFrame(game.world, kWidth, kHeight);
    glFinish();
    build += renderer.lastFrame().buildMilliseconds;
    calls += renderer.lastFrame().drawCalls;
    triangles += renderer.lastFrame().triangles;
  }
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["build_ms"] = benchmark::Counter(build, avg);
  state.counters["draw_calls"] = benchmark::Counter(calls, avg);
  state.counters["triangles"] = benchmark::Counter(triangles, avg);
}

void RunSceneFrame720x1280(benchmark::State& state) {
  if (!offscreenTarget()) {
    state.SkipWithError("no OpenGL context (SDL offscreen driver)");
    return;
  }
  Game game(scenes::kRunScene);
  game.tap("CLickToPlay");
  game.seconds(4.0);
  drawFrames(state, game);
}
BENCHMARK(RunSceneFrame720x1280)->Unit(benchmark::kMillisecond)->UseRealTime();

void SongListFrame720x1280(benchmark::State& state) {
  if (!offscreenTarget()) {
    state.SkipWithError("no OpenGL context (SDL offscreen driver)");
    return;
  }
  Game game(scenes::kListSongScene);
  game.seconds(0.5);
  drawFrames(state, game);
}
BENCHMARK(SongListFrame720x1280)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
