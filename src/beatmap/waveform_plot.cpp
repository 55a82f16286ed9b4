/*
 * Draws a stretch of decoded audio as a picture in memory and writes it out as a PNG.
 * writeBeatPlot checks the size and the span first, then paints in layers, each over the last: the
 * waveform, the axis line, the ticks with their times, and the beats. Columns, ticks and beats
 * share one mapping from seconds to pixels, so they line up. Canvas owns the pixels and clips what
 * falls outside, which lets the drawing code pass coordinates unchecked; LabelFont paints its
 * glyphs through Canvas::blend.
 */
#include "beatmap/waveform_plot.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace beatmap {
namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kBackground{18, 20, 34}, kAxis{70, 76, 110}, kWave{92, 170, 230},
    kWaveQuiet{40, 80, 120}, kKeptBeat{255, 196, 64}, kDroppedBeat{120, 96, 60},
    kLabel{170, 176, 210};

// The time axis: its strip along the bottom, its ticks' length, and its labels' size in pixels.
constexpr int kAxisStrip = 24, kTickLength = 5, kLabelPixels = 13;
constexpr double kTickSeconds = 10.0;
// The interface's face (package fonts-dejavu-core), read with the stb_truetype the stb package
// builds.
constexpr const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Canvas {
 public:
  // Pixels are stored row by row from the top left, three bytes each with no padding between rows;
  // set, blend and write all count on that layout.
  Canvas(int w, int h) : w_(w), h_(h), pixels_(static_cast<std::size_t>(w * h * 3)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) set(x, y, kBackground);
  }
  void set(int x, int y, const Rgb& c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const auto at = static_cast<std::size_t>((y * w_ + x) * 3);
    std::copy(c.begin(), c.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // Both ends are painted and may come in either order, so a column of silence, with y0 equal to
  // y1, still leaves one pixel.
  void column(int x, int y0, int y1, const Rgb& c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) set(x, y, c);
  }
  // Lays `c` over the pixel with `coverage` (0 to 255), as text's soft edges need.
  void blend(int x, int y, const Rgb& c, int coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const auto at = static_cast<std::size_t>((y * w_ + x) * 3);
    // Coverage 0 keeps the pixel and 255 replaces it. Half covered, a channel of 18 under a
    // label's 170 becomes (18 * 127 + 170 * 128) / 255 = 94.
    for (std::size_t i = 0; i < 3; ++i)
      pixels_[at + i] =
          static_cast<std::uint8_t>((pixels_[at + i] * (255 - coverage) + c[i] * coverage) / 255);
  }
  int width() const { return w_; }
  bool write(const std::filesystem::path& png) const {
    return stbi_write_png(png.c_str(), w_, h_, 3, pixels_.data(), w_ * 3) != 0;
  }

 private:
  int w_, h_;
  std::vector<std::uint8_t> pixels_;
};

// The time labels' font; without the face the ticks stand alone.
class LabelFont {
 public:
  explicit LabelFont(const char* path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    // A file that can't be read leaves bytes_ empty, and draw then does nothing. stbtt_InitFont
    // keeps a pointer into bytes_ and doesn't copy it, so the buffer must stay unchanged for as
    // long as font_ is used.
    loaded_ = !bytes_.empty() && stbtt_InitFont(&font_, bytes_.data(), 0) != 0;
    if (loaded_) scale_ = stbtt_ScaleForPixelHeight(&font_, kLabelPixels);
  }

  // Draws `text` centred on `x` (kept inside the picture) with its top at `top`.
  void draw(Canvas& canvas, int x, int top, const std::string& text, const Rgb& colour) const {
    if (!loaded_) return;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
    const int baseline = top + static_cast<int>(std::lround(ascent * scale_));
    const float width = advance(text);
    // The right edge is applied first and the left one last, so a label wider than the picture
    // starts at pixel 1. In a picture 1800 wide, a label 30 wide centred on 0 starts at 1, and one
    // centred on 1795 starts at 1769.
    float pen = std::max(1.0f, std::min(x - width / 2, canvas.width() - width - 1));
    for (std::size_t i = 0; i < text.size(); ++i) {
      int w = 0, h = 0, left = 0, up = 0;
      // The glyph is rendered at the pen's fraction of a pixel and placed at its whole part, which
      // keeps the spacing even at this small size. `left` and `up` are the bitmap's offsets from
      // the pen and the baseline.
      unsigned char* glyph = stbtt_GetCodepointBitmapSubpixel(
          &font_, scale_, scale_, pen - std::floor(pen), 0.0f, text[i], &w, &h, &left, &up);
      for (int gy = 0; gy < h; ++gy)
        for (int gx = 0; gx < w; ++gx)
          canvas.blend(static_cast<int>(pen) + left + gx, baseline + up + gy, colour,
                       glyph[gy * w + gx]);
      // stb_truetype allocates a bitmap for each call, so it is freed on each pass.
      stbtt_FreeBitmap(glyph, nullptr);
      pen += glyphAdvance(text, i);
    }
  }

 private:
  // Measuring and drawing both step by this width, kerning with the next character included;
  // otherwise the centring would not match the drawn text.
  float glyphAdvance(const std::string& text, std::size_t i) const {
    int advanceWidth = 0, leftBearing = 0;
    stbtt_GetCodepointHMetrics(&font_, text[i], &advanceWidth, &leftBearing);
    const int kern =
        i + 1 < text.size() ? stbtt_GetCodepointKernAdvance(&font_, text[i], text[i + 1]) : 0;
    return (advanceWidth + kern) * scale_;
  }
  float advance(const std::string& text) const {
    float sum = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) sum += glyphAdvance(text, i);
    return sum;
  }

  std::vector<unsigned char> bytes_;
  stbtt_fontinfo font_{};
  bool loaded_ = false;
  float scale_ = 1.0f;
};

// "0:40", "1:30": minutes and seconds, as a player reads a song's time.
std::string clockTime(double seconds) {
  const auto whole = static_cast<long>(std::lround(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string writeBeatPlot(const DecodedAudio& audio, const PlotOptions& o,
                          const std::filesystem::path& png) {
  // The least height, 48, leaves 24 rows above the axis strip, so `middle` is at least 12 and the
  // waveform's scale below stays positive.
  if (o.width < 16 || o.height < 2 * kAxisStrip) return "the picture is too small to draw";
  const double from = std::max(0.0, o.fromSeconds);
  // An end not after the start means the end of the song, and a later one is cut to the song's
  // length. A start past the end of the song therefore fails the next check.
  const double to = o.toSeconds > from ? std::min(o.toSeconds, audio.seconds()) : audio.seconds();
  if (to <= from) return "there is no sound to draw";
  Canvas canvas(o.width, o.height);
  const int axis = o.height - kAxisStrip;  // the time axis along the bottom
  const int middle = axis / 2;
  const double secondsPerColumn = (to - from) / o.width;

  // The peak is taken over the whole song, not the span shown, so a quiet passage still looks
  // quiet when shown alone. The small floor keeps silence from dividing by zero.
  float peak = 1e-6f;
  for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
  for (int x = 0; x < o.width; ++x) {
    const auto a = static_cast<std::size_t>((from + x * secondsPerColumn) * audio.sampleRate);
    // The extra sample gives a column something to read even when the span is so short that
    // several columns fall on one sample; the size limit keeps the last column inside the buffer.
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
    // Four pixels stay free above the loudest sample: at height 360 the middle is row 168, so a
    // full peak reaches up to row 4 or down to row 332.
    const auto scale = static_cast<float>(middle - 4) / peak;
    canvas.column(x, middle - static_cast<int>(hi * scale), middle - static_cast<int>(lo * scale),
                  kWaveQuiet);
    // The column's root mean square goes over its extremes, so the bright body shows the loudness
    // and the dim ends the peaks.
    canvas.column(x, middle - static_cast<int>(rms * scale), middle + static_cast<int>(rms * scale),
                  kWave);
  }
  for (int x = 0; x < o.width; ++x) canvas.set(x, axis, kAxis);
  const LabelFont font(kLabelFont);
  // Ticks stand on multiples of the step in song time, not counted from the left edge: a span from
  // 12.5 s has its first at 20 s.
  for (double t = std::ceil(from / kTickSeconds) * kTickSeconds; t <= to; t += kTickSeconds) {
    const int x = static_cast<int>((t - from) / secondsPerColumn);
    canvas.column(x, axis, axis + kTickLength, kAxis);
    font.draw(canvas, x, axis + kTickLength + 1, clockTime(t), kLabel);
  }
  for (std::size_t i = 0; i < o.beats.size(); ++i) {
    const double t = o.beats[i];
    if (t < from || t > to) continue;
    // When `kept` is shorter than `beats`, the beats past its end are drawn as dropped.
    const bool kept = o.kept.empty() || (i < o.kept.size() && o.kept[i]);
    const int x = static_cast<int>((t - from) / secondsPerColumn);
    canvas.column(x, 0, axis - 1, kept ? kKeptBeat : kDroppedBeat);
  }
  if (!canvas.write(png)) return "cannot write the picture " + png.string();
  return {};
}

}  // namespace beatmap
