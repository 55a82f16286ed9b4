#include "run/track/control_music.h"

#include <algorithm>

#include "catalogue/beat_time_string.h"
#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/random.h"

void ControlMusic::onCreate() {
  const auto& songs = musicPlayer->dataSong->songs;
  const Song& song = songs.at(static_cast<std::size_t>(PlayerPrefsController::MusicPlay()));
  beatTimeText_ = song.s_TimeBeat;
  songClip_ = song.audio;
  shortestGap_ = song.distanceBeat;
  audioOffset_ = PlayerPrefsController::audioOffsetMs() / 1000.0;
  if (songSource) songSource->setClip(songClip_);

  AddArray();

  BeatCounts counts = countBeats(beatTimes_.size());
  feverThreshold_ = counts.beatGod;
  feverLength_ = counts.beatOnGod;
  beatCount_ = counts.totalBeat;

  // The soda beats, drawn in this order; the third range is empty or reversed on short songs,
  // where the draw gives 28 or a value between the bounds.
  sodaBeats_[0] = random().range(5, 10);
  sodaBeats_[1] = random().range(15, 25);
  sodaBeats_[2] = random().range(28, beatCount_ - 7);
}

void ControlMusic::AddArray() {
  // The same functions the catalogue check uses, so a run keeps exactly the beats it reported.
  // Pieces that are not numbers are left out; the catalogue has refused such songs.
  parsedTimes_ = parseBeatTimes(beatTimeText_);
  beatTimes_ = filterBeatTimes(parsedTimes_, shortestGap_);
  beatGaps_ = beatDistances(beatTimes_);
}

float ControlMusic::gapBefore(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < beatGaps_.size()
             ? beatGaps_[static_cast<std::size_t>(index)]
             : 0.0f;
}

void ControlMusic::dropBeat(int index) {
  const auto at = static_cast<std::size_t>(index);
  beatGaps_[at] += beatGaps_[at + 1];
  beatGaps_.erase(beatGaps_.begin() + index + 1);
  beatTimes_.erase(beatTimes_.begin() + index);
}

void ControlMusic::PlayMusic() {
  if (songSource) songSource->play();
}

void ControlMusic::PauseMusic() {
  if (songSource) songSource->pause();
}

void ControlMusic::ResumeMusic() {
  if (songSource) songSource->unPause();
}

bool ControlMusic::songPlaying() const {
  return songSource && songSource->isPlaying();
}

float ControlMusic::tempo() const {
  if (beatGaps_.size() < 2) return 0.0f;
  // The gaps after the first: the first is the time to the first beat, no beat's length.
  std::vector<float> gaps(beatGaps_.begin() + 1, beatGaps_.end());
  std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2),
                   gaps.end());
  const float middle = gaps[gaps.size() / 2];
  return middle > 0.0f ? 60.0f / middle : 0.0f;
}

void ControlMusic::StopMusic() {
  if (songSource) songSource->stop();
}

void ControlMusic::ContinueMusic(float time) {
  if (!songSource) return;
  songSource->setTime(time + audioOffset_);
  songSource->play();
}

double ControlMusic::songTime() const {
  return songSource ? songSource->time() - audioOffset_ : 0.0;
}
