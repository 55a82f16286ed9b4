#include "app/game_setup.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "app/game_files.h"
#include "audio/sndfile_clip_reader.h"
#include "catalogue/player_catalogue.h"
#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/world.h"
#include "scenes/game_scenes.h"
#include "services/admod_controller.h"

namespace pulserun {

namespace {

// Marks each song whose beat-time string has a beat at or after the end of its clip: a run
// would keep going in silence, and the win would come after the music has stopped. (The loader
// is asked for no warning of a late last beat: this says it as an error.)
void checkBeatsWithinAudio(CatalogueLoad& load) {
  for (std::size_t i = 0; i < load.data.songs.size(); ++i) {
    Song& song = load.data.songs[i];
    if (!song.audio) continue;
    const std::vector<std::string_view> pieces = splitBeatTimeString(song.s_TimeBeat);
    std::size_t late = 0;
    std::size_t first = 0;
    float firstTime = 0.0f;
    for (std::size_t pieceIndex = 0; pieceIndex < pieces.size(); ++pieceIndex) {
      const BeatTime time = parseBeatTime(pieces[pieceIndex]);
      if (time.status != BeatTimeStatus::Ok ||
          static_cast<double>(time.value) < song.audio->length) {
        continue;
      }
      if (late++ == 0) {
        first = pieceIndex;
        firstTime = time.value;
      }
    }
    if (late == 0) continue;
    std::ostringstream message;
    message << "song " << i << " \"" << song.s_Name << "\": piece " << first + 1
            << " of s_TimeBeat (" << formatBeatTime(firstTime) << " s)"
            << (late > 1 ? " and " + std::to_string(late - 1) + " more are" : std::string(" is"))
            << " at or after the end of the audio ("
            << formatBeatTime(static_cast<float>(song.audio->length))
            << " s); every beat must come before the song ends";
    song.errors.push_back(message.str());
    song.playable = false;
  }
}

}  // namespace

std::filesystem::path defaultCataloguePath() {
  if (const char* env = std::getenv("PULSERUN_CATALOGUE"); env && *env) return env;
  return gameDataFolder() / "catalogue.json";
}

std::filesystem::path defaultDeploymentPath() {
  if (const char* env = std::getenv("PULSERUN_DEPLOYMENT"); env && *env) return env;
  return gameDataFolder() / "deployment.json";
}

CatalogueLoad loadGameCatalogue(const std::filesystem::path& path) {
  return loadGameCatalogue(path, {});
}

CatalogueLoad loadGameCatalogue(const std::filesystem::path& path,
                                const std::filesystem::path& dataDir) {
  const ClipReader readClip = [](const std::filesystem::path& path) -> ClipReadResult {
    auto read = audio::readClipHeader(path);
    if (auto* clip = std::get_if<engine::AudioClip>(&read)) return *clip;
    return std::get<std::string>(read);
  };
  CatalogueLoad load = loadCatalogue(path, readClip, LateBeats::CheckedByCaller);
  std::error_code ec;
  if (const auto own = playerCataloguePath(dataDir);
      load.ok && !dataDir.empty() && std::filesystem::exists(own, ec))
    mergePlayerSongs(load, loadCatalogue(own, readClip, LateBeats::CheckedByCaller));
  if (load.ok) checkBeatsWithinAudio(load);
  return load;
}

namespace {

// The game's short sounds, rendered at build time beside the shipped catalogue; read once.
engine::AudioClipRef shippedSound(const std::string& file) {
  const std::filesystem::path path = gameDataFolder() / "sounds" / file;
  auto clip = audio::readClipHeader(path);
  if (auto* found = std::get_if<engine::AudioClip>(&clip))
    return std::make_shared<engine::AudioClip>(*found);
  return nullptr;  // a silent button, and a calibration screen that says its metronome is gone
}

}  // namespace

void installPersistentObjects(engine::World& world, std::shared_ptr<DataSong> songs,
                              GameServices services) {
  static const engine::AudioClipRef click = shippedSound("click.ogg");
  static const engine::AudioClipRef metronome = shippedSound("metronome.ogg");
  engine::SceneObject& player = world.createObject("SoundManager");
  auto& sound = player.addComponent<SoundManager>();
  sound.dataSong = std::move(songs);
  sound.music = &player.addComponent<engine::AudioSource>();
  sound.buttonClick =
      &world.createObject("buttonClick", &player).addComponent<engine::AudioSource>();
  sound.buttonClick->setCategory(engine::AudioCategory::Effects);
  sound.buttonClick->setClip(click);
  world.audio().setCategoryVolume(engine::AudioCategory::Music,
                                  PlayerPrefsController::musicVolume() / 100.0f);
  world.audio().setCategoryVolume(engine::AudioCategory::Effects,
                                  PlayerPrefsController::effectsVolume() / 100.0f);
  sound.metronome = metronome;
  player.dontDestroyOnLoad();

  if (!services.ads) return;
  // The ad service marks its own object to outlive scene loads.
  auto& ads = world.createObject("AdmodController").addComponent<AdmodController>();
  ads.sdk = std::move(services.ads);
  ads.deployment = std::move(services.deployment);
}

void registerScenes(engine::World& world) {
  scenes::registerGameScenes(world);
}

}  // namespace pulserun
