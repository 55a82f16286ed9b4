/*
 * Measures how late a player taps to a metronome and stores the median as the audio offset. An
 * attempt runs from begin through onFrame, which follows the metronome's clock, to finish, which
 * works out the offset from the taps gathered by btnTapClick. Taps are kept on the raw clock,
 * while the pulse and the beat label run on that clock less heardOffset_. finished_ closes an
 * attempt: until begin clears it, taps and frame updates are ignored.
 */
#include "calibration/calibration_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/audio.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "game/scene_indices.h"

namespace {

using scenes::kListSongScene;
constexpr int kSampleRate = 44100;

// The counted beat nearest `tap`, within the match window: its index, or -1.
int nearestCountedBeat(double tap) {
  // Click 0 comes one beat in, hence the minus one. A tap at 3.1 s is 5.17 beats, which gives
  // index 4, whose click is at 3.0 s, so it counts; one at 3.28 s has the same index but is 0.28 s
  // away, outside the window.
  const double beatSeconds = 60.0 / CalibrationController::kBpm;
  const int index = static_cast<int>(std::lround(tap / beatSeconds)) - 1;
  if (index < CalibrationController::kCountIn || index >= CalibrationController::kClicks) return -1;
  return std::fabs(tap - CalibrationController::clickTime(index)) <=
                 CalibrationController::kMatchWindow
             ? index
             : -1;
}

// std::to_string already writes the minus, so only a plus is added, and zero has no sign.
std::string signedMilliseconds(int ms) {
  return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms";
}

}  // namespace

double CalibrationController::clickTime(int index) {
  const double seconds = (index + 1) * 60.0 / kBpm;
  // At 100 BPM a beat is exactly 26460 samples and the rounding only clears floating-point error;
  // at a tempo such as 130 it would be 20353.8, and the rounding would move the clicks.
  return static_cast<double>(std::llround(seconds * kSampleRate)) / kSampleRate;
}

namespace {

// How late each counted tap came: one tap per beat, the first one near it.
std::vector<double> latenessOfCountedTaps(const std::vector<double>& taps) {
  std::vector<double> lateness;
  std::vector<bool> tapped(CalibrationController::kClicks, false);
  for (double tap : taps) {
    const int beat = nearestCountedBeat(tap);
    // A second tap on the same beat is skipped even if it is closer, so double taps can't weigh on
    // the median.
    if (beat < 0 || tapped[static_cast<std::size_t>(beat)]) continue;
    tapped[static_cast<std::size_t>(beat)] = true;
    lateness.push_back(tap - CalibrationController::clickTime(beat));
  }
  return lateness;
}

}  // namespace

// The median keeps a few stray taps from moving the result, and taps ahead of the click make it
// negative. With an even count the two middle values are averaged: 0.080 and 0.090 s give 85 ms.
// The check for too few taps also keeps the indexing below off an empty list.
std::optional<int> CalibrationController::offsetFromTaps(const std::vector<double>& taps) {
  std::vector<double> lateness = latenessOfCountedTaps(taps);
  if (static_cast<int>(lateness.size()) < kFewestTaps) return std::nullopt;
  std::sort(lateness.begin(), lateness.end());
  const std::size_t count = lateness.size();
  const double median =
      count % 2 ? lateness[count / 2] : (lateness[count / 2 - 1] + lateness[count / 2]) / 2.0;
  return static_cast<int>(std::lround(median * 1000.0));
}

float CalibrationController::pulseStrength(double heard) {
  int lastClick = -1;  // the click last heard, if any
  for (int i = 0; i < kClicks && heard >= clickTime(i); ++i) lastClick = i;
  if (lastClick < 0) return 0.0f;
  // The squared fade drops fast and then eases out: 0.15 s after a click it is 0.5 * 0.5 = 0.25. A
  // pulse lasts half a beat, so it is gone before the next click.
  const double fading = 1.0 - (heard - clickTime(lastClick)) / kPulseSeconds;
  return fading <= 0.0 ? 0.0f : static_cast<float>(fading * fading);
}

void CalibrationController::onStart() {
  if (musicPlayer) musicPlayer->StopMusic();
  // The glow's own alpha must be read before begin, whose showPulse(0) dims it; read later, the
  // dimmed value would become the full strength.
  if (padGlow) glowAlpha_ = padGlow->color().a;
  const int stored = PlayerPrefsController::audioOffsetMs();
  showOffset(stored);
  showVolumes();
  begin();
}

void CalibrationController::begin() {
  taps_.clear();
  finished_ = false;
  lastBeatShown_ = -1;
  // The offset is read once per attempt, so the pulse keeps one timing throughout, and a redo
  // picks up the offset just saved.
  heardOffset_ = PlayerPrefsController::audioOffsetMs() / 1000.0;
  showCountedTaps();
  showPulse(0.0f);
  if (prompt) prompt->text = "Listen to the count-in...";
  if (metronome) {
    metronome->stop();
    metronome->play();
  }
}

// Counts through the same function as offsetFromTaps, so the ring and the final verdict can't
// disagree on which taps count.
int CalibrationController::countedTaps() const {
  return static_cast<int>(latenessOfCountedTaps(taps_).size());
}

void CalibrationController::onFrame() {
  // Checked before the finished_ test, so Back also works once an attempt is over.
  if (input().keyHeld(engine::Key::Back)) {
    btnBackClick();
    return;
  }
  if (finished_ || !metronome) return;
  const double now = metronome->time();
  // With a stored offset of 80 ms, the click at 3.0 s is shown when the clock reads 3.08 s.
  const double heard = now - heardOffset_;
  showPulse(pulseStrength(heard));
  // The beat just heard: the count-in counts down, then each beat flashes a mark.
  int beat = -1;
  for (int i = 0; i < kClicks; ++i)
    if (heard >= clickTime(i)) beat = i;
  // The label changes only when a new beat is heard: beats 0 to 3 show 4, 3, 2, 1, and later ones
  // the mark.
  if (beat != lastBeatShown_ && beat >= 0) {
    lastBeatShown_ = beat;
    if (beatLabel)
      beatLabel->text = beat < kCountIn ? std::to_string(kCountIn - beat) : "\xe2\x97\x8f";
    if (prompt && beat == kCountIn - 1) prompt->text = "Tap on every click!";
  }
  // The last click is at 12.0 s, so the attempt ends at 12.6 s, which leaves room for a late last
  // tap. If the sound stops sooner the attempt ends too, but only once a beat has been heard, so a
  // metronome not yet playing doesn't end it at the start.
  const bool ended = now >= clickTime(kClicks - 1) + 0.6 || (!metronome->isPlaying() && beat >= 0);
  if (ended) finish();
}

void CalibrationController::btnTapClick() {
  if (finished_ || !metronome) return;
  // The raw time is stored, without heardOffset_ taken off, so the new offset replaces the old one
  // and is not a correction on top of it.
  taps_.push_back(metronome->time());
  showCountedTaps();
}

void CalibrationController::showCountedTaps() {
  if (progress) progress->setFillAmount(static_cast<float>(countedTaps()) / (kClicks - kCountIn));
}

// Leaves taps_ alone, because finish still needs them after this call; btnResetClick clears them
// itself.
void CalibrationController::stop() {
  finished_ = true;
  if (metronome) metronome->stop();
  if (beatLabel) beatLabel->text = "";
  showPulse(0.0f);
}

void CalibrationController::showPulse(float strength) {
  if (pulsePad) {
    const float size = 1.0f + kPulseGrowth * strength;
    pulsePad->setLocalScale({size, size, 1.0f});
  }
  // The glow goes from a quarter of its own alpha at rest to all of it on a click. It is worked
  // out from glowAlpha_, not from the current alpha, so the dimming doesn't build up frame by
  // frame.
  if (padGlow)
    padGlow->setColor(
        padGlow->color().withAlpha(glowAlpha_ * (kGlowAtRest + (1.0f - kGlowAtRest) * strength)));
}

void CalibrationController::finish() {
  stop();
  const std::optional<int> offset = offsetFromTaps(taps_);
  // Too few taps leave the stored offset as it was.
  if (!offset) {
    if (prompt)
      prompt->text = "Too few taps on the beat (" + std::to_string(countedTaps()) + " of " +
                     std::to_string(kClicks - kCountIn) + "). Try again!";
    return;
  }
  PlayerPrefsController::setAudioOffsetMs(*offset);
  // Shows the value read back from the preferences, so the label matches what the next attempt
  // will use.
  showOffset(PlayerPrefsController::audioOffsetMs());
  if (prompt) prompt->text = "Saved! The run now follows your ears.";
}

void CalibrationController::showOffset(int milliseconds) {
  if (offsetLabel) offsetLabel->text = "Audio offset: " + signedMilliseconds(milliseconds);
}

void CalibrationController::btnRedoClick() {
  begin();
}

void CalibrationController::btnResetClick() {
  // The ring showed the taps of the offset just cleared, so it empties too; an attempt still
  // going would store an offset of its own over the reset a few seconds later, so it ends.
  stop();
  taps_.clear();
  showCountedTaps();
  PlayerPrefsController::setAudioOffsetMs(0);
  heardOffset_ = 0.0;
  showOffset(0);
  if (prompt) prompt->text = "Offset reset to 0 ms.";
}

namespace {

int nextVolume(int percent) {
  // Rounds up to a multiple of 25, then steps down one: 100 gives 75, an odd value such as 60
  // gives 50, and 10 gives 0, from where the next tap returns to 100.
  return percent <= 0 ? 100 : std::max(0, (percent + 24) / 25 * 25 - 25);
}

}  // namespace

void CalibrationController::btnMusicVolumeClick() {
  // The new volume is stored first and then read back for the mixer and the label, so all three
  // agree; the mixer takes a fraction, not a percentage.
  PlayerPrefsController::setMusicVolume(nextVolume(PlayerPrefsController::musicVolume()));
  world().audio().setCategoryVolume(engine::AudioCategory::Music,
                                    PlayerPrefsController::musicVolume() / 100.0f);
  showVolumes();
}

void CalibrationController::btnEffectsVolumeClick() {
  PlayerPrefsController::setEffectsVolume(nextVolume(PlayerPrefsController::effectsVolume()));
  world().audio().setCategoryVolume(engine::AudioCategory::Effects,
                                    PlayerPrefsController::effectsVolume() / 100.0f);
  showVolumes();
}

void CalibrationController::showVolumes() {
  if (musicVolumeLabel)
    musicVolumeLabel->text = "MUSIC " + std::to_string(PlayerPrefsController::musicVolume()) + "%";
  if (effectsVolumeLabel)
    effectsVolumeLabel->text =
        "EFFECTS " + std::to_string(PlayerPrefsController::effectsVolume()) + "%";
}

void CalibrationController::btnBackClick() {
  world().scenes().loadScene(kListSongScene);
}
