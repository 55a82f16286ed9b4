#pragma once
// The audio calibration screen: a metronome plays 20 clicks at 100 BPM; the first four count in,
// and the player taps along to the other sixteen (a tap anywhere on the pad, space, enter or a
// gamepad's A). The offset is the median of how late the taps came, in whole milliseconds, and is
// stored as the run's audio offset at once. Redo starts over; reset sets the offset back to 0.
//
// Taps are read on the song clock (the metronome source's time), the clock the run judges by.

#include <optional>
#include <vector>

#include "engine/component.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

class CalibrationController : public engine::Component {
 public:
  static constexpr double kBpm = 100.0;
  static constexpr int kClicks = 20;
  static constexpr int kCountIn = 4;
  // A tap further than this from every beat is not counted.
  static constexpr double kMatchWindow = 0.25;
  static constexpr int kFewestTaps = 8;

  // The time of click `index` (from 0) in the metronome's sound: one beat of lead-in, then one a
  // beat, each on a whole sample at 44.1 kHz, as the generator writes them.
  static double clickTime(int index);
  // The offset in milliseconds the taps (seconds on the metronome's clock) show, or nothing when
  // too few of them fell near a counted beat.
  static std::optional<int> offsetFromTaps(const std::vector<double>& taps);

  engine::AudioSource* metronome = nullptr;
  engine::Text* prompt = nullptr;  // what to do now
  engine::Text* offsetLabel = nullptr;
  engine::Image* progress = nullptr;  // filled by the taps counted
  engine::Text* beatLabel = nullptr;  // the count-in's numbers, and a mark on each beat

  void btnTapClick();
  void btnRedoClick();
  void btnResetClick();
  void btnBackClick();
  // Each tap turns the volume down a quarter, from none back to full.
  void btnMusicVolumeClick();
  void btnEffectsVolumeClick();

  engine::Text* musicVolumeLabel = nullptr;
  engine::Text* effectsVolumeLabel = nullptr;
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
  void showOffset(int milliseconds);
  int countedTaps() const;

  std::vector<double> taps_;
  bool finished_ = false;
  int lastBeatShown_ = -1;
};
