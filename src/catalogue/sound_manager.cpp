#include "catalogue/sound_manager.h"

#include "engine/scene_object.h"

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::onCreate() {
  Instance = this;
  object().dontDestroyOnLoad();
}

void SoundManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SoundManager::PlayMusic(int index, bool loop) {
  if (index == idOldPlaying) return;
  if (!music || !dataSong || index < 0 || index >= static_cast<int>(dataSong->songs.size())) return;
  idOldPlaying = index;
  music->setClip(dataSong->songs[static_cast<std::size_t>(index)].audio);
  music->play();
  music->setLoop(loop);
}

void SoundManager::StopMusic() {
  if (music) music->stop();
}

void SoundManager::PauseMusic() {
  if (music) music->pause();
}

void SoundManager::UnPauseMusic() {
  if (music) music->unPause();
}
