#pragma once
// The audio calibration screen: a metronome plays 20 clicks at 100 BPM; the first four count in,
// and the player taps along to the other sixteen (a tap anywhere on the pad, space, enter or a
// gamepad's A). The offset is the median of how late the taps came, in whole milliseconds, and is
// stored as the run's audio offset at once. Redo starts over; reset sets the offset back to 0.
//
// Taps are read on the song clock (the metronome source's time), the clock the run judges by.
// The pad pulses on every click as the player hears it (the song clock less the stored offset,
// as the run shows its beats), so the clicks can be followed with the sound off too.

#include <optional>
#include <vector>

#include "engine/component.h"

namespace engine {
class AudioSource;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class SoundManager;

class CalibrationController : public engine::Component {
 public:
  static constexpr double kBpm = 100.0;
  static constexpr int kClicks = 20;
  static constexpr int kCountIn = 4;
  // A tap further than this from every beat is not counted.
  static constexpr double kMatchWindow = 0.25;
  static constexpr int kFewestTaps = 8;
  // A pulse swells the pad at once on a click and dies away over this long.
  static constexpr double kPulseSeconds = 0.3;
  static constexpr float kPulseGrowth = 0.08f;  // the pad's extra size at a click
  static constexpr float kGlowAtRest = 0.25f;   // the glow's strength between pulses

  // The time of click `index` (from 0) in the metronome's sound: one beat of lead-in, then one a
  // beat, each on a whole sample at 44.1 kHz, as the generator writes them.
  static double clickTime(int index);
  // The offset in milliseconds the taps (seconds on the metronome's clock) show, or nothing when
  // too few of them fell near a counted beat.
  static std::optional<int> offsetFromTaps(const std::vector<double>& taps);
  // How strong the pad's pulse is at `heard` (seconds of the metronome's sound as the player
  // hears it): 1 on a click, easing out to 0 by kPulseSeconds after it; 0 before the first.
  static float pulseStrength(double heard);

  // Set by the scene's builder.
  SoundManager* musicPlayer = nullptr;  // its music stops when the screen opens
  engine::AudioSource* metronome = nullptr;
  engine::Text* prompt = nullptr;  // what to do now
  engine::Text* offsetLabel = nullptr;
  engine::Image* progress = nullptr;        // filled by the taps counted
  engine::Text* beatLabel = nullptr;        // the count-in's numbers, and a mark on each beat
  engine::SceneObject* pulsePad = nullptr;  // the pad with its ring, scaled by the pulse
  engine::Image* padGlow = nullptr;         // brightened by the pulse
  engine::Text* musicVolumeLabel = nullptr;
  engine::Text* effectsVolumeLabel = nullptr;

  void btnTapClick();
  void btnRedoClick();
  void btnResetClick();
  void btnBackClick();
  // Each tap turns the volume down a quarter, from none back to full.
  void btnMusicVolumeClick();
  void btnEffectsVolumeClick();
  // The volumes' captions: "MUSIC 75%".
  void showVolumes();

  bool finished() const { return finished_; }
  const std::vector<double>& taps() const { return taps_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void begin();
  void finish();
  void stop();
  void showOffset(int milliseconds);
  void showPulse(float strength);
  void showCountedTaps();
  int countedTaps() const;

  std::vector<double> taps_;
  bool finished_ = false;
  int lastBeatShown_ = -1;
  double heardOffset_ = 0.0;  // seconds the player hears the metronome later than its clock
  float glowAlpha_ = 1.0f;    // the glow's own alpha at full strength
};
