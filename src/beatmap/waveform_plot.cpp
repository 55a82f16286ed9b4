/*
 * Draws a song's samples and beats into an RGB pixel buffer and writes that buffer out as a PNG.
 * writeBeatPlot first settles the span of time and the scale, then paints in layers: background,
 * wave, time axis, beats. Later layers overwrite earlier ones, so the beat lines stay visible over
 * the wave. Each column stands for an equal slice of the span, and the length of that slice also
 * turns ticks and beats into columns.
 */
#include "beatmap/waveform_plot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace beatmap {
namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kBackground{18, 20, 34}, kAxis{70, 76, 110}, kWave{92, 170, 230},
    kWaveQuiet{40, 80, 120}, kKeptBeat{255, 196, 64}, kDroppedBeat{120, 96, 60};

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<std::size_t>(w * h * 3)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) set(x, y, kBackground);
  }
  // Points outside the picture are dropped, so callers need no clipping: a beat exactly at the end
  // of the span lands on x = width and is simply not drawn.
  void set(int x, int y, const Rgb& c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const auto at = static_cast<std::size_t>((y * w_ + x) * 3);
    std::copy(c.begin(), c.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  void column(int x, int y0, int y1, const Rgb& c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) set(x, y, c);
  }
  bool write(const std::filesystem::path& png) const {
    return stbi_write_png(png.c_str(), w_, h_, 3, pixels_.data(), w_ * 3) != 0;
  }

 private:
  int w_, h_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace

std::string writeBeatPlot(const DecodedAudio& audio, const PlotOptions& o,
                          const std::filesystem::path& png) {
  if (o.width < 16 || o.height < 16) return "the picture is too small to draw";
  const double from = std::max(0.0, o.fromSeconds);
  const double to = o.toSeconds > from ? std::min(o.toSeconds, audio.seconds()) : audio.seconds();
  if (to <= from) return "there is no sound to draw";
  Canvas canvas(o.width, o.height);
  const int axis = o.height - 14;  // the time axis along the bottom
  const int middle = axis / 2;
  const double secondsPerColumn = (to - from) / o.width;

  // Starts just above zero so that a silent song does not cause a division by zero in the scale
  // below.
  float peak = 1e-6f;
  for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
  for (int x = 0; x < o.width; ++x) {
    const auto a = static_cast<std::size_t>((from + x * secondsPerColumn) * audio.sampleRate);
    // The extra sample at the end keeps a column from being empty when less than one sample falls
    // to it.
    const auto b = std::min(
        audio.samples.size(),
        static_cast<std::size_t>((from + (x + 1) * secondsPerColumn) * audio.sampleRate) + 1);
    float lo = 0.0f, hi = 0.0f, energy = 0.0f;
    for (std::size_t i = a; i < b; ++i) {
      lo = std::min(lo, audio.samples[i]);
      hi = std::max(hi, audio.samples[i]);
      energy += audio.samples[i] * audio.samples[i];
    }
    const float rms = b > a ? std::sqrt(energy / static_cast<float>(b - a)) : 0.0f;
    const auto scale = static_cast<float>(middle - 4) / peak;
    canvas.column(x, middle - static_cast<int>(hi * scale), middle - static_cast<int>(lo * scale),
                  kWaveQuiet);
    canvas.column(x, middle - static_cast<int>(rms * scale), middle + static_cast<int>(rms * scale),
                  kWave);
  }
  for (int x = 0; x < o.width; ++x) canvas.set(x, axis, kAxis);
  // The first tick is the first multiple of ten at or after the start: from 12 s it is at 20 s.
  for (double t = std::ceil(from / 10.0) * 10.0; t <= to; t += 10.0) {
    const int x = static_cast<int>((t - from) / secondsPerColumn);
    canvas.column(x, axis, o.height - 1, kAxis);
  }
  for (std::size_t i = 0; i < o.beats.size(); ++i) {
    const double t = o.beats[i];
    if (t < from || t > to) continue;
    const bool kept = o.kept.empty() || (i < o.kept.size() && o.kept[i]);
    const int x = static_cast<int>((t - from) / secondsPerColumn);
    canvas.column(x, 0, axis - 1, kept ? kKeptBeat : kDroppedBeat);
  }
  if (!canvas.write(png)) return "cannot write the picture " + png.string();
  return {};
}

}  // namespace beatmap
