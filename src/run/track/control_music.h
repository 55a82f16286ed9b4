#pragma once
// The run scene's music and beat source. When the run scene is made it takes the chosen song from
// the catalogue, parses its beat-time string, drops beats that follow the last kept beat too
// closely, and publishes the beat list, the gaps between beats and the counts derived from them
// (fever threshold and length, the three soda beats). Everything placed on the track or judged
// during the run is indexed by a beat's position in BitMusic. It also plays the song.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"

class ControlMusic : public engine::Component {
 public:
  static ControlMusic* ins;

  engine::AudioSource* source = nullptr;  // set in the scene
  engine::AudioClipRef clip;
  std::vector<float> BitMusic;
  std::vector<float> BitDistance;
  std::string bit;
  std::int32_t beatGod = 0;
  std::int32_t beatOnGod = 0;
  std::int32_t totalBeat = 0;
  std::int32_t beatSoda = 0;
  std::int32_t beatSoda2 = 0;
  std::int32_t beatSoda3 = 0;

  void PlayMusic();
  void PauseMusic();
  void StopMusic();
  // Resumes the song at `time` on the song clock (the audio offset is added back).
  void ContinueMusic(float time);
  // The song's time as the run judges it: the source's position less the player's audio offset.
  double songTime() const;
  // The parse and filter step of the set-up.
  void AddArray();

  const std::vector<float>& parsedTimes() const { return cache; }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  std::vector<float> cache;
  float minDistanceBeat = 0.0f;
  double audioOffset = 0.0;  // seconds, from the progress store when the scene is made
  float temp = 0.0f;
};
