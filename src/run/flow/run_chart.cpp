/*
 * Draws a finished run as tinted rectangles along a strip, with the judged totals as text. draw()
 * turns beat times into x positions and hands each rectangle to place(), which creates it as a
 * child of the strip. Rectangles are added and not removed here, so a second draw() would pile up
 * on the first; ResultFlow::recordRun calls it once a run. Folding the panel in or out leaves the
 * drawing alone.
 */
#include "run/flow/run_chart.h"

#include <algorithm>
#include <string>

#include "art/palette.h"
#include "engine/scene_object.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "run/base/run_state.h"
#include "run/flow/run_record.h"

namespace {

engine::Color colourOf(BeatMark mark) {
  switch (mark) {
    case BeatMark::Perfect:
      return palette::kPerfect;
    case BeatMark::Good:
      return palette::kGo;
    case BeatMark::Soda:
      return palette::kSoda;
    case BeatMark::Missed:
      return palette::kTextLocked;
    case BeatMark::Fever:
      return palette::kFever;
    // An open beat has no colour of its own and falls through to clear; draw() skips such beats
    // before asking.
    case BeatMark::Open:
      break;
  }
  return engine::Color::clear();
}

}  // namespace

engine::SceneObject& RunChart::place(float x, float y, float width, float height,
                                     engine::Color colour) {
  engine::SceneObject& o = world().createObject("chartMark", strip);
  auto& rect = o.addComponent<engine::UiRect>(engine::vec2(width, height));
  // Anchored to the middle of the strip's left edge, so x counts from the start of the song and y
  // from the centre line.
  rect.setAnchor({0.0f, 0.5f});
  rect.setAnchoredPosition({x, y});
  auto& image = o.addComponent<engine::Image>(mark);
  image.setColor(colour);
  // Keeps the marks from catching taps meant for controls beneath them.
  image.setRaycastTarget(false);
  return o;
}

void RunChart::draw(const RunState& run, const std::vector<float>& beatTimes, float songSeconds) {
  if (!strip || !mark) return;
  // The later of clip end and last beat sets the scale, so no beat runs off the strip. A 60 s clip
  // with a last beat at 62 s is scaled to 62, and a beat at 31 s stands at x 420.
  const float length = std::max(songSeconds, beatTimes.empty() ? 1.0f : beatTimes.back());
  auto xAt = [&](float seconds) { return kStripWidth * std::clamp(seconds / length, 0.0f, 1.0f); };
  // The song's whole length, under everything.
  place(kStripWidth * 0.5f, 0.0f, kStripWidth, 14.0f, palette::kPanelEdge.withAlpha(0.45f));

  // The shorter list sets the count, which keeps the index valid in both.
  const std::size_t beats = std::min(run.beatMarks.size(), beatTimes.size());
  // A mark takes 60% of its beat's share of the strip, within 2 to 14: 100 beats give 8.4 * 0.6 =
  // 5.04, while 20 beats give 25.2, cut to 14. The floor of 1 avoids dividing by zero.
  const float markWidth = std::clamp(
      kStripWidth / static_cast<float>(std::max<std::size_t>(beats, 1)) * 0.6f, 2.0f, 14.0f);
  for (std::size_t i = 0; i < beats; ++i) {
    const BeatMark beat = run.beatMarks[i];
    if (beat == BeatMark::Open) continue;
    const float x = xAt(beatTimes[i]);
    const bool caught =
        beat == BeatMark::Perfect || beat == BeatMark::Good || beat == BeatMark::Soda;
    // Catches stand tall, a miss short, a fever beat on the band above.
    const float height = beat == BeatMark::Fever ? 30.0f : caught ? 70.0f : 28.0f;
    place(x, 0.0f, markWidth, height, colourOf(beat));
    ++beatMarksDrawn_;
    // The band piece is one unit wider than a beat's even share, so that evenly spaced fever beats
    // join into one stretch.
    if (beat == BeatMark::Fever)
      place(x, 45.0f, kStripWidth / static_cast<float>(std::max<std::size_t>(beats, 1)) + 1.0f,
            10.0f, palette::kFever);
  }
  for (const int death : run.deathBeats) {
    const auto at =
        static_cast<std::size_t>(std::clamp<int>(death, 0, static_cast<int>(beatTimes.size()) - 1));
    if (beatTimes.empty()) break;
    place(xAt(beatTimes[at]), 0.0f, 8.0f, kStripHeight, palette::kLike);
  }
  if (counts) {
    const JudgedCounts judged = countJudged(run);
    counts->text = "Perfect " + std::to_string(judged.perfect) + "    Good " +
                   std::to_string(judged.good) + "    Missed " + std::to_string(judged.missed);
  }
}

bool RunChart::shown() const {
  return panel && panel->activeSelf();
}

void RunChart::btnChartClick() {
  if (panel) panel->setActive(!panel->activeSelf());
}
