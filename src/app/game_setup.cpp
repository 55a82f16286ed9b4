#include "app/game_setup.h"

#include <cstdlib>

#include "audio/sndfile_clip_reader.h"
#include "catalogue/sound_manager.h"
#include "engine/world.h"
#include "scenes/run_scene.h"

namespace pulserun {

std::filesystem::path defaultCataloguePath() {
  if (const char* env = std::getenv("PULSERUN_CATALOGUE"); env && *env) return env;
  return PULSERUN_DEFAULT_CATALOGUE;
}

CatalogueLoad loadGameCatalogue(const std::filesystem::path& path) {
  return loadCatalogue(path, [](const std::filesystem::path& p) -> ClipReadResult {
    auto r = audio::readClipHeader(p);
    if (auto* clip = std::get_if<engine::AudioClip>(&r)) return *clip;
    return std::get<std::string>(r);
  });
}

void installPersistentObjects(engine::World& world, std::shared_ptr<DataSong> songs) {
  engine::SceneObject& player = world.createObject("SoundManager");
  auto& sound = player.addComponent<SoundManager>();
  sound.dataSong = std::move(songs);
  sound.music = &player.addComponent<engine::AudioSource>();
  sound.buttonClick =
      &world.createObject("buttonClick", &player).addComponent<engine::AudioSource>();
  player.dontDestroyOnLoad();
}

void registerScenes(engine::World& world) {
  world.scenes().registerScene({scenes::kRunScene, "Run", scenes::buildRunScene});
}

}  // namespace pulserun
