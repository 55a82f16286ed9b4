#include "app/game_setup.h"

#include <cstdlib>

#include "audio/sndfile_clip_reader.h"
#include "catalogue/sound_manager.h"
#include "engine/world.h"
#include "scenes/boot_scene.h"
#include "scenes/exit_scene.h"
#include "scenes/list_song_scene.h"
#include "scenes/run_scene.h"
#include "services/admod_controller.h"

namespace pulserun {

std::filesystem::path defaultCataloguePath() {
  if (const char* env = std::getenv("PULSERUN_CATALOGUE"); env && *env) return env;
  // An installed game finds its catalogue under its own prefix (<prefix>/bin/pulserun reads
  // <prefix>/share/pulserun/catalogue.json); a game run from its build reads the generated one.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed =
        self.parent_path().parent_path() / PULSERUN_INSTALLED_CATALOGUE;
    if (std::filesystem::is_regular_file(installed, ec)) return installed;
  }
  return PULSERUN_DEFAULT_CATALOGUE;
}

std::filesystem::path defaultDeploymentPath() {
  if (const char* env = std::getenv("PULSERUN_DEPLOYMENT"); env && *env) return env;
  return PULSERUN_DEFAULT_DEPLOYMENT;
}

CatalogueLoad loadGameCatalogue(const std::filesystem::path& path) {
  return loadCatalogue(path, [](const std::filesystem::path& p) -> ClipReadResult {
    auto r = audio::readClipHeader(p);
    if (auto* clip = std::get_if<engine::AudioClip>(&r)) return *clip;
    return std::get<std::string>(r);
  });
}

void installPersistentObjects(engine::World& world, std::shared_ptr<DataSong> songs,
                              GameServices services) {
  engine::SceneObject& player = world.createObject("SoundManager");
  auto& sound = player.addComponent<SoundManager>();
  sound.dataSong = std::move(songs);
  sound.music = &player.addComponent<engine::AudioSource>();
  sound.buttonClick =
      &world.createObject("buttonClick", &player).addComponent<engine::AudioSource>();
  player.dontDestroyOnLoad();

  if (!services.ads) return;
  // The ad service marks its own object to outlive scene loads.
  auto& ads = world.createObject("AdmodController").addComponent<AdmodController>();
  ads.sdk = std::move(services.ads);
  ads.deployment = std::move(services.deployment);
}

void registerScenes(engine::World& world) {
  world.scenes().registerScene({scenes::kBootScene, "Boot", scenes::buildBootScene});
  world.scenes().registerScene(
      {scenes::kListSongScene, scenes::kListSongSceneName, scenes::buildListSongScene});
  world.scenes().registerScene({scenes::kRunScene, "Run", scenes::buildRunScene});
  world.scenes().registerScene({scenes::kExitScene, "Exit", scenes::buildExitScene});
}

}  // namespace pulserun
