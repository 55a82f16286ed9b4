/*
 * Keeps one globally reachable music player that hands catalogue clips to its audio source, using
 * idOldPlaying to ignore repeated requests.
 */
#include "catalogue/sound_manager.h"

#include "engine/scene_object.h"

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::onCreate() {
  Instance = this;
  object().dontDestroyOnLoad();
}

void SoundManager::onDestroy() {
  // Only the registered instance clears the pointer, so destroying an older one leaves a newer one
  // reachable.
  if (Instance == this) Instance = nullptr;
}

const Song* SoundManager::song(int index) const {
  if (index < 0 || index >= songCount()) return nullptr;
  return &dataSong->songs[static_cast<std::size_t>(index)];
}

int SoundManager::songCount() const {
  return dataSong ? static_cast<int>(dataSong->songs.size()) : 0;
}

void SoundManager::PlayMusic(int index, bool loop) {
  if (index == idOldPlaying) return;
  const Song* chosen = song(index);
  // Leaving before idOldPlaying is set lets the same index be requested again later.
  if (!music || !chosen) return;
  idOldPlaying = index;
  music->setClip(chosen->audio);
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
