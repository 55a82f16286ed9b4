#pragma once
// The menu music player: the one object that lives as long as the application. It holds the
// song catalogue, plays song previews (song list, result panel) and the button-click sound. The
// run itself plays its song through the beat track's own source.
//
// It offers itself to its World's services when it is made; each scene's builder fetches it there
// and hands it to the parts that use it.

#include <memory>
#include <vector>

#include "catalogue/song.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/routine.h"

class SoundManager : public engine::Component {
 public:
  // Set by the app when it makes the player.
  std::shared_ptr<DataSong> dataSong;  // the song catalogue
  engine::AudioSource* buttonClick = nullptr;
  engine::AudioSource* music = nullptr;
  // The audio calibration's metronome (none when its sound file was not found).
  engine::AudioClipRef metronome;

  // Plays catalogue song `index` on `music` from its start, unless it is the song last handed
  // over: a request for that one neither restarts it nor changes its loop flag, even if it was
  // stopped meanwhile (forgetSongHandedOver forces a new start).
  void PlayMusic(int index, bool loop);
  // The catalogue index of the song last handed to `music`; -1 when none.
  int songHandedOver() const { return songHandedOver_; }
  // The next PlayMusic starts its song whichever it is (the song list asks so on each entry).
  void forgetSongHandedOver() { songHandedOver_ = -1; }
  // Catalogue song `index`, or nullptr outside the catalogue (or without one).
  const Song* song(int index) const;
  int songCount() const;
  // Stops `music`, and every start of it that is still waiting (addPendingStart): a stop wins
  // over any start asked for before it.
  void StopMusic();
  void PauseMusic();
  void UnPauseMusic();

  // A start of the music that waits, such as the song list's delayed preview: a routine of a
  // scene's component, so it ends with its scene, and StopMusic ends it before its time. This
  // player outlives every scene; a start that outlived the request that stopped the music would
  // play a menu song under the whole run.
  void addPendingStart(engine::RoutineHandle start);

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  int songHandedOver_ = -1;
  std::vector<engine::RoutineHandle> pendingStarts_;
};
