#pragma once
// The beat-map screen's waveform, drawn into a texture: the song's peaks as bars mirrored around
// the middle, the stretch outside the start and end dimmed, and a line on every beat of the
// played map over a stretch of the song (its first second and how many seconds it shows).

#include <optional>
#include <vector>

#include "engine/texture.h"

namespace beat_map {

struct WaveformView {
  double firstSecond = 0.0;
  double seconds = 12.0;

  // The song's time at `share` (0 to 1) across the view.
  double timeAt(double share) const { return firstSecond + share * seconds; }
  // Where `time` falls across the view (0 to 1; outside: not shown).
  double shareOf(double time) const { return (time - firstSecond) / seconds; }
  // The view moved to keep its length within a song `songSeconds` long.
  WaveformView within(double songSeconds) const;
};

struct WaveformPicture {
  std::vector<float> peaks;  // the loudest sample of each kPeakSeconds
  double peakSeconds = 0.01;
  std::vector<double> beats;  // the played map's beats
  std::optional<double> start, end;
};

// Draws `picture` as `view` shows it over the whole of `texture`.
void drawWaveform(engine::Texture& texture, const WaveformPicture& picture,
                  const WaveformView& view);

}  // namespace beat_map
