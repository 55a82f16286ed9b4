/*
 * Paints a stretch of a song into a texture, one column at a time. Each column becomes a bar as
 * tall as the loudest peak in its slice of time. Beat lines need a second pass, because the first
 * sets every pixel and would wipe them out.
 */
#include "beat_map/waveform_view.h"

#include <algorithm>
#include <cmath>

namespace beat_map {

using engine::Color;

namespace {

const Color kBack = Color::rgba8(22, 16, 54);
const Color kBackOutside = Color::rgba8(12, 9, 30);
const Color kWave = Color::rgba8(120, 200, 255);
const Color kWaveOutside = Color::rgba8(60, 80, 120);
const Color kMiddle = Color::rgba8(70, 60, 130);
const Color kBeat = Color::rgba8(255, 214, 64);

}  // namespace

WaveformView WaveformView::within(double songSeconds) const {
  WaveformView out = *this;
  // The length is settled first, since the latest allowed start depends on it: in a 60 s song a 12
  // s view starting at 55 moves back to 48. A song under 2 s still gets a 2 s view from 0.
  out.seconds = std::clamp(seconds, 2.0, std::max(2.0, songSeconds));
  out.firstSecond = std::clamp(firstSecond, 0.0, std::max(0.0, songSeconds - out.seconds));
  return out;
}

void drawWaveform(engine::Texture& texture, const WaveformPicture& picture,
                  const WaveformView& view) {
  const int width = texture.width, height = texture.height;
  if (width <= 0 || height <= 0) return;
  const int middle = height / 2;
  for (int x = 0; x < width; ++x) {
    const double from = view.timeAt(static_cast<double>(x) / width);
    const double to = view.timeAt(static_cast<double>(x + 1) / width);
    // A column that straddles the start or end counts as inside; an unset limit excludes nothing.
    const bool inside =
        (!picture.start || to >= *picture.start) && (!picture.end || from <= *picture.end);
    float loudest = 0.0f;
    if (picture.peakSeconds > 0 && !picture.peaks.empty()) {
      const auto first = static_cast<long>(std::floor(from / picture.peakSeconds));
      // A peak beginning exactly at the column's end belongs to the next column: 0.024 to 0.036 s
      // reads peaks 2 and 3. Zoomed in, max still leaves one peak to read.
      const auto last = std::max(first, static_cast<long>(std::ceil(to / picture.peakSeconds)) - 1);
      for (long i = std::max(0L, first); i <= last && i < static_cast<long>(picture.peaks.size());
           ++i)
        loudest = std::max(loudest, picture.peaks[static_cast<std::size_t>(i)]);
    }
    // In a 400 pixel texture a loudness of 0.5 reaches 98 pixels each way.
    const int reach = static_cast<int>(std::lround(std::min(1.0f, loudest) * (middle - 4)));
    for (int y = 0; y < height; ++y) {
      Color c = inside ? kBack : kBackOutside;
      if (std::abs(y - middle) <= reach) c = inside ? kWave : kWaveOutside;
      if (y == middle) c = reach > 0 ? c : kMiddle;
      texture.setPixel(x, y, c);
    }
  }
  // Beats over the bars: three pixels wide, so they read at a phone's size.
  for (double beat : picture.beats) {
    const double share = view.shareOf(beat);
    if (share < 0.0 || share > 1.0) continue;
    const int x = static_cast<int>(share * width);
    for (int dx = -1; dx <= 1; ++dx)
      for (int y = 0; y < height; ++y) texture.setPixel(x + dx, y, kBeat);
  }
}

}  // namespace beat_map
