// How fast the game runs headless: a whole 3-minute song played by the perfect bot (reported as a
// multiple of real time), and the run scene's set-up for a 1000-beat song (scene build, track
// laying and the first frame), and loading the shipped catalogue. The simulated songs are made in
// memory on a virtual clock, so nothing is read for them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/game_setup.h"
#include "app/simulation.h"
#include "catalogue/player_prefs_controller.h"
#include "engine/world.h"
#include "run/run_scene.h"

namespace {

// A song whose beats come in a repeating rhythm of short and long gaps, like a real beat map.
std::shared_ptr<DataSong> syntheticSong(int beats) {
  static constexpr double kGaps[] = {0.5, 0.5, 0.25, 0.75, 0.5, 0.375, 0.625, 0.5};
  Song s;
  s.s_Name = "bench";
  s.distanceBeat = 0.3f;
  double t = 2.0;
  for (int i = 0; i < beats; ++i) {
    if (i) s.s_TimeBeat += '#';
    s.s_TimeBeat += std::to_string(t);
    t += kGaps[i % 8];
  }
  auto clip = std::make_shared<engine::AudioClip>();
  clip->length = t + 3.0;
  s.audio = clip;
  auto data = std::make_shared<DataSong>();
  data->songs.push_back(std::move(s));
  return data;
}

void FullSongWithPerfectBot(benchmark::State& state) {
  auto song = syntheticSong(356);  // about 3 minutes
  double simulated = 0.0;
  std::string result;
  for (auto _ : state) {
    pulserun::SimOptions o;
    o.scene = scenes::kRunScene;
    o.song = 0;
    o.autoplay = pulserun::Autoplay::Perfect;
    o.bot = true;
    pulserun::Simulation sim(o, nullptr);
    pulserun::SimResult r = sim.run(song, nullptr, {});
    simulated += r.summary["seconds"].get<double>();
    result = r.summary["result"].get<std::string>();
  }
  state.counters["simulated_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  // Simulated seconds per real second: the multiple of real time.
  state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.SetLabel(result);
}
BENCHMARK(FullSongWithPerfectBot)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunSceneSetUp1000Beats(benchmark::State& state) {
  auto song = syntheticSong(1000);
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::World world;
      pulserun::installPersistentObjects(world, song);
      pulserun::registerScenes(world);
      PlayerPrefsController::setMusicPlay(0);
      state.ResumeTiming();
      world.loadSceneNow(scenes::kRunScene);
      world.step(engine::kStepSeconds);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(RunSceneSetUp1000Beats)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every `pulserun sim` run pays before its first frame: loading the shipped catalogue, with
// each song's audio header read to check its beats against the audio's length.
void LoadShippedCatalogue(benchmark::State& state) {
  const std::filesystem::path catalogue = pulserun::defaultCataloguePath();
  std::size_t playable = 0;
  for (auto _ : state) {
    CatalogueLoad load = pulserun::loadGameCatalogue(catalogue);
    if (!load.ok) {
      state.SkipWithError(load.error.c_str());
      return;
    }
    playable = static_cast<std::size_t>(std::count_if(
        load.data.songs.begin(), load.data.songs.end(), [](const Song& s) { return s.playable; }));
  }
  state.counters["playable"] = static_cast<double>(playable);
}
BENCHMARK(LoadShippedCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
