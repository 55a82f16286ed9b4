/*
 * Draws a full-screen ad card with a count-down, a progress bar and a close button, and works out
 * where that button can be tapped. Positions are written in a fixed 1080 by 1920 space, and
 * adLayout() fits that space to the real screen. Drawing and the tap area both go through that
 * layout, so they agree as long as they are given the same width and height. The small helpers
 * turn rectangles into triangles or text for the UiBuilder.
 */
#include "render/ad_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace render {

namespace {

using engine::Color;
using engine::Rect;

// The space that the numbers given to place() are measured in; changing it moves or rescales the
// whole panel.
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;

const Color kInk = Color::rgba8(14, 6, 40);
const Color kCard = Color::rgba8(42, 28, 94, 250);
const Color kCardEdge = Color::rgba8(120, 90, 230);
const Color kGold = Color::rgba8(255, 200, 64);
const Color kPink = Color::rgba8(255, 64, 129);
const Color kLavender = Color::rgba8(200, 190, 255);
const Color kDark = Color::rgba8(60, 30, 10);

std::vector<ShapePoint> quad(const Rect& r) {
  ImageShape s;
  s.rect = r;
  return imageTriangles(s);
}

// Nine-slices the rounded sprite so that its corners keep their shape at any rectangle size. The
// art's roundedRadius is a divisor here and must not be zero.
std::vector<ShapePoint> sliced(const Rect& r, float radius, const AdPanelArt& art) {
  ImageShape s;
  s.rect = r;
  s.type = engine::ImageType::Sliced;
  s.spritePixels = {art.roundedSize, art.roundedSize};
  // One sprite pixel beyond the curve, so the stretched middle starts after the corner has ended.
  const float b = art.roundedRadius + 1.0f;
  s.border = {b, b, b, b};
  // The corners are drawn at `radius` pixels: scale the borders' share of the rectangle.
  const float k = radius / art.roundedRadius;
  // Slices a rectangle shrunk by k, then enlarges the points by k and moves them into place. With
  // a sprite radius of 24 and a wanted radius of 48, k is 2: a width of 920 is sliced as 460 and
  // doubled, which doubles the corners too.
  ImageShape scaled = s;
  scaled.rect = {0, 0, r.width / k, r.height / k};
  std::vector<ShapePoint> points = imageTriangles(scaled);
  for (ShapePoint& p : points) p.position = engine::vec2(r.x, r.y) + p.position * k;
  return points;
}

std::vector<ShapePoint> ring(const Rect& r, float fill) {
  ImageShape s;
  s.rect = r;
  s.type = engine::ImageType::Filled;
  s.fillMethod = engine::FillMethod::Radial360;
  s.fillOrigin = 2;  // from the top
  s.fillClockwise = true;
  s.fillAmount = fill;
  return imageTriangles(s);
}

void label(UiBuilder& ui, FontAtlas* font, const std::string& text, const Rect& r, float size,
           bool bold, Color colour, const glm::mat4& fbToScreen) {
  // Without a font the panel still draws its shapes, just no words.
  if (!font) return;
  TextBox box;
  box.rect = r;
  box.fontSize = size;
  box.bold = bold;
  box.colour = colour;
  ui.text(layoutText(*font, text, box), fbToScreen);
}

}  // namespace

// Maps reference units to screen pixels. Radii and font sizes don't pass through here, so callers
// multiply those by the scale themselves.
Rect AdLayout::place(float x, float y, float w, float h) const {
  return {origin.x + x * scale, origin.y + y * scale, w * scale, h * scale};
}

AdLayout adLayout(int width, int height) {
  AdLayout l;
  // At least one pixel each way keeps the scale above zero for an empty window.
  const float w = static_cast<float>(std::max(width, 1)),
              h = static_cast<float>(std::max(height, 1));
  // The smaller ratio makes the whole space fit, and the origin centres it in what is left over. A
  // 1080 by 2400 screen gives scale 1 and origin (0, 240), so the close button lands at (920,
  // 1990).
  l.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
  l.origin = {(w - kReferenceWidth * l.scale) * 0.5f, (h - kReferenceHeight * l.scale) * 0.5f};
  l.closeButton = l.place(kReferenceWidth - 160.0f, kReferenceHeight - 170.0f, 110.0f, 110.0f);
  const float margin = 30.0f * l.scale;
  // The tap area reaches 30 units past the drawn button on each side: 170 units square around a
  // button of 110.
  l.closeTarget = {l.closeButton.x - margin, l.closeButton.y - margin,
                   l.closeButton.width + 2 * margin, l.closeButton.height + 2 * margin};
  return l;
}

// Returns x, y, width and height of the larger tap area, not of the drawn circle.
std::array<float, 4> adCloseButton(int width, int height) {
  const Rect r = adLayout(width, height).closeTarget;
  return {r.x, r.y, r.width, r.height};
}

// Shapes are added from back to front, so the order of the calls matters. The ring and the bar
// follow progress, while the number follows ad.secondsLeft; the caller has to keep the two in
// step.
void buildAdPanel(UiBuilder& ui, FontAtlas* font, const AdPanelArt& art, const AdPanel& ad,
                  float progress, int width, int height, const glm::mat4& fbToScreen) {
  const AdLayout l = adLayout(width, height);
  const float s = l.scale;
  ui.clip(std::nullopt);
  // The whole screen goes dark behind the card, whatever its shape.
  ui.shape(art.backdrop, quad({0, 0, static_cast<float>(width), static_cast<float>(height)}),
           fbToScreen, Color::white().withAlpha(0.97f));
  ui.shape(art.glow, quad(l.place(90, 900, 900, 900)), fbToScreen, kPink.withAlpha(0.35f));

  // The card with its drop shadow and a lighter edge.
  ui.shape(art.softRounded, sliced(l.place(60, 250, 960, 1420), 70 * s, art), fbToScreen,
           Color::black().withAlpha(0.55f));
  // The edge is a larger card behind the card: 4 units more on each side, with a radius of 52
  // against 48 so that the border stays even round the corners.
  ui.shape(art.rounded, sliced(l.place(76, 286, 928, 1388), 52 * s, art), fbToScreen, kCardEdge);
  ui.shape(art.rounded, sliced(l.place(80, 290, 920, 1380), 48 * s, art), fbToScreen, kCard);

  // "Sponsored", as a gold pill.
  ui.shape(art.rounded, sliced(l.place(130, 1560, 300, 66), 33 * s, art), fbToScreen, kGold);
  label(ui, font, "SPONSORED", l.place(130, 1560, 300, 66), 32 * s, true, kDark, fbToScreen);

  // What the ad shows: the game's own record and name.
  ui.shape(art.circle, quad(l.place(390, 1150, 300, 300)), fbToScreen, Color::rgba8(24, 22, 32));
  // The four record shapes share the centre (540, 1300); move or resize them together.
  ui.shape(art.ring, quad(l.place(420, 1180, 240, 240)), fbToScreen,
           Color::white().withAlpha(0.08f));
  ui.shape(art.circle, quad(l.place(485, 1245, 110, 110)), fbToScreen, kPink);
  ui.shape(art.circle, quad(l.place(528, 1288, 24, 24)), fbToScreen, kInk);
  label(ui, font, "PULSE RUN", l.place(100, 1010, 880, 120), 100 * s, true, Color::white(),
        fbToScreen);
  label(ui, font, "Run to the beat. New songs every week!", l.place(120, 930, 840, 70), 40 * s,
        false, kLavender, fbToScreen);

  // The count-down in its ring.
  const Rect dial = l.place(390, 560, 300, 300);
  ui.shape(art.ring, quad(dial), fbToScreen, Color::white().withAlpha(0.14f));
  ui.shape(art.ring, ring(dial, std::clamp(progress, 0.0f, 1.0f)), fbToScreen,
           ad.finished ? kGold : kPink);
  // Rounded up, so 2.1 seconds left shows 3 and the count reaches 0 only when no time is left. A
  // negative time counts as 0.
  const int seconds = static_cast<int>(std::ceil(std::max(0.0, ad.secondsLeft)));
  label(ui, font, ad.finished ? "\xE2\x9C\x93" : std::to_string(seconds), dial, 140 * s, true,
        Color::white(), fbToScreen);

  std::string note;
  if (ad.rewarded)
    note = ad.finished ? "Reward earned! Tap X to collect it."
                       : "Watch to the end to earn your reward.";
  else
    note = ad.finished ? "Thanks for watching! Tap X to close." : "The ad ends in a moment.";
  label(ui, font, note, l.place(130, 420, 820, 110), 40 * s, false, Color::white(), fbToScreen);

  const Rect bar = l.place(160, 360, 760, 22);
  ui.shape(art.rounded, sliced(bar, 11 * s, art), fbToScreen, Color::white().withAlpha(0.14f));
  // At zero nothing is drawn, because the least width below would show as a dot.
  if (progress > 0.0f) {
    Rect done = bar;
    // Never narrower than the bar is high: at 1 percent the width would be 7.6 units, too little
    // for two round ends of radius 11, so 22 is used.
    done.width = std::max(bar.height, bar.width * std::clamp(progress, 0.0f, 1.0f));
    ui.shape(art.rounded, sliced(done, 11 * s, art), fbToScreen, ad.finished ? kGold : kPink);
  }

  // The close button: dim while closing would forfeit the reward.
  const bool forfeits = ad.rewarded && !ad.finished;
  const float alpha = forfeits ? 0.35f : 1.0f;
  // The opacity comes to 0.6 * 0.35 = 0.21 in black while the reward would be lost, and to 0.6 +
  // 0.4 = 1 in pink otherwise. Only the look changes here; the tap area stays the same.
  ui.shape(art.circle, quad(l.closeButton), fbToScreen,
           (forfeits ? Color::black() : kPink).withAlpha(0.6f * alpha + (forfeits ? 0.0f : 0.4f)));
  const Rect mark{l.closeButton.x + l.closeButton.width * 0.2f,
                  l.closeButton.y + l.closeButton.height * 0.2f, l.closeButton.width * 0.6f,
                  l.closeButton.height * 0.6f};
  ui.shape(art.cross, quad(mark), fbToScreen, Color::white().withAlpha(alpha));
}

}  // namespace render
