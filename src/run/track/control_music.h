#pragma once
// The run scene's music and beat source. When the run scene is made it takes the chosen song from
// the catalogue, parses its beat-time string, drops beats that follow the last kept beat too
// closely, and keeps the beat list, the gaps between beats and the counts derived from them
// (fever threshold and length, the three soda beats). Everything placed on the track or judged
// during the run is indexed by a beat's position in the beat list. It also plays the song.

#include <array>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"

class SoundManager;

class ControlMusic : public engine::Component {
 public:
  // Scene inputs: the source the song plays on, and the music player that holds the catalogue.
  engine::AudioSource* songSource = nullptr;
  const SoundManager* musicPlayer = nullptr;

  // The kept beats' times in seconds, and the gap before each (the first one's from the start).
  const std::vector<float>& beatTimes() const { return beatTimes_; }
  const std::vector<float>& beatGaps() const { return beatGaps_; }
  // The gap before beat `index`, 0 past the last beat (a wait for a beat that does not exist).
  float gapBefore(int index) const;
  // Stars that fill the star meter, beats a fever lasts, beats of the song.
  int feverThreshold() const { return feverThreshold_; }
  int feverLength() const { return feverLength_; }
  int beatCount() const { return beatCount_; }
  // The beats whose group carries a soda can instead of a star.
  const std::array<int, 3>& sodaBeats() const { return sodaBeats_; }
  const std::string& beatTimeText() const { return beatTimeText_; }
  const engine::AudioClipRef& songClip() const { return songClip_; }
  // Every time the beat-time string holds, before the filter.
  const std::vector<float>& parsedTimes() const { return parsedTimes_; }

  // A fever drops beat `index` so that its groups still end on a beat: the gap before the beat
  // joins the gap after it. The beat count stays the song's.
  void dropBeat(int index);
  // Set-up, for tests: the gap before beat `index` lasts `seconds`.
  void setGapBefore(int index, float seconds) {
    beatGaps_.at(static_cast<std::size_t>(index)) = seconds;
  }

  void PlayMusic();
  void PauseMusic();
  // Goes on after PauseMusic from where the song stood.
  void ResumeMusic();
  bool songPlaying() const;
  void StopMusic();
  // Resumes the song at `time` on the song clock (the audio offset is added back).
  void ContinueMusic(float time);
  // The song's tempo in beats a minute, from its middle beat gap (0 with fewer than two beats).
  float tempo() const;
  // The song's time as the run judges it: the source's position less the player's audio offset.
  double songTime() const;
  // The player's audio offset, changed on the settings while the run is paused.
  void setAudioOffset(double seconds) { audioOffset_ = seconds; }
  // The parse and filter step of the set-up.
  void AddArray();

 protected:
  void onCreate() override;

 private:
  std::string beatTimeText_;
  engine::AudioClipRef songClip_;
  float shortestGap_ = 0.0f;  // a beat closer than this to the last kept one is dropped
  double audioOffset_ = 0.0;  // seconds, from the progress store when the scene is made
  std::vector<float> parsedTimes_;
  std::vector<float> beatTimes_;
  std::vector<float> beatGaps_;
  int feverThreshold_ = 0;
  int feverLength_ = 0;
  int beatCount_ = 0;
  std::array<int, 3> sodaBeats_{};
};
