/*
 * Offers itself to its World's services from creation to destruction and plays catalogue songs
 * through one shared source. PlayMusic checks each request against the index last handed over,
 * which StopMusic leaves as it is. Delayed starts are kept as routine handles, so that a stop can
 * end them too.
 */
#include "catalogue/sound_manager.h"

#include "engine/scene_object.h"
#include "engine/world.h"

void SoundManager::onCreate() {
  world().appServices().provide(*this);
  object().dontDestroyOnLoad();
}

void SoundManager::onDestroy() {
  world().appServices().withdraw(*this);
}

const Song* SoundManager::song(int index) const {
  // Without a catalogue songCount() is 0, so every index is refused before dataSong is
  // dereferenced.
  if (index < 0 || index >= songCount()) return nullptr;
  return &dataSong->songs[static_cast<std::size_t>(index)];
}

int SoundManager::songCount() const {
  return dataSong ? static_cast<int>(dataSong->songs.size()) : 0;
}

void SoundManager::PlayMusic(int index, bool loop) {
  if (index == songHandedOver_) return;
  const Song* chosen = song(index);
  if (!music || !chosen) return;
  // Recorded only once both checks have passed, so a refused request can be made again.
  songHandedOver_ = index;
  music->setClip(chosen->audio);
  music->play();
  music->setLoop(loop);
}

void SoundManager::StopMusic() {
  for (engine::RoutineHandle start : pendingStarts_) stopRoutine(start);
  pendingStarts_.clear();
  if (music) music->stop();
}

void SoundManager::addPendingStart(engine::RoutineHandle start) {
  // Starts that have run, or ended with their scene, are let go.
  std::erase_if(pendingStarts_, [this](engine::RoutineHandle pending) {
    return !world().routines().running(pending);
  });
  pendingStarts_.push_back(start);
}

void SoundManager::PauseMusic() {
  if (music) music->pause();
}

void SoundManager::UnPauseMusic() {
  if (music) music->unPause();
}
