#pragma once
// The menu music player: the one object that lives as long as the application. It holds the
// song catalogue, plays song previews (song list, result panel) and the button-click sound. The
// run itself plays its song through the beat track's own source.

#include <memory>

#include "catalogue/song.h"
#include "engine/audio.h"
#include "engine/component.h"

class SoundManager : public engine::Component {
 public:
  static SoundManager* Instance;

  std::shared_ptr<DataSong> dataSong;
  engine::AudioSource* buttonClick = nullptr;
  engine::AudioSource* music = nullptr;
  int idOldPlaying = -1;
  // The audio calibration's metronome (none when its sound file was not found).
  engine::AudioClipRef metronome;

  // Plays catalogue song `index` on `music` from its start, unless it is the song last handed
  // over: a request for that one neither restarts it nor changes its loop flag, even if it was
  // stopped meanwhile (the song list sets idOldPlaying to -1 to force a new start).
  void PlayMusic(int index, bool loop);
  // Catalogue song `index`, or nullptr outside the catalogue (or without one).
  const Song* song(int index) const;
  int songCount() const;
  void StopMusic();
  void PauseMusic();
  void UnPauseMusic();

 protected:
  void onCreate() override;
  void onDestroy() override;
};
