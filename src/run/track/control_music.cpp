#include "run/track/control_music.h"

#include "catalogue/beat_time_string.h"
#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/random.h"

ControlMusic* ControlMusic::ins = nullptr;

void ControlMusic::onCreate() {
  ins = this;
  const auto& songs = SoundManager::Instance->dataSong->songs;
  const Song& song = songs.at(static_cast<std::size_t>(PlayerPrefsController::MusicPlay()));
  bit = song.s_TimeBeat;
  clip = song.audio;
  minDistanceBeat = song.distanceBeat;
  audioOffset = PlayerPrefsController::audioOffsetMs() / 1000.0;
  if (source) source->setClip(clip);

  AddArray();

  BeatCounts counts = countBeats(BitMusic.size());
  beatGod = counts.beatGod;
  beatOnGod = counts.beatOnGod;
  totalBeat = counts.totalBeat;

  // The soda beats, drawn in this order; the third range is empty or reversed on short songs,
  // where the draw gives 28 or a value between the bounds.
  beatSoda = random().range(5, 10);
  beatSoda2 = random().range(15, 25);
  beatSoda3 = random().range(28, totalBeat - 7);
}

void ControlMusic::onDestroy() {
  if (ins == this) ins = nullptr;
}

void ControlMusic::AddArray() {
  // The same functions the catalogue check uses, so a run keeps exactly the beats it reported.
  // Pieces that are not numbers are left out; the catalogue has refused such songs.
  cache = parseBeatTimes(bit);
  BitMusic = filterBeatTimes(cache, minDistanceBeat);
  temp = BitMusic.empty() ? 0.0f : BitMusic.back();
  BitDistance = beatDistances(BitMusic);
}

void ControlMusic::PlayMusic() {
  if (source) source->play();
}

void ControlMusic::PauseMusic() {
  if (source) source->pause();
}

void ControlMusic::StopMusic() {
  if (source) source->stop();
}

void ControlMusic::ContinueMusic(float time) {
  if (!source) return;
  source->setTime(time + audioOffset);
  source->play();
}

double ControlMusic::songTime() const {
  return source ? source->time() - audioOffset : 0.0;
}
