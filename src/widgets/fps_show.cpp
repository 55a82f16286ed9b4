/*
 * Measures the rate between two baselines, each a pair of advance count and unscaled time. The
 * start finds or makes the label and takes the first baseline before it schedules UpdateFPS, which
 * then moves both halves together.
 */
#include "widgets/fps_show.h"

#include <algorithm>
#include <cstdio>

#include "engine/frame_time.h"
#include "engine/scene_object.h"
#include "engine/ui_rect.h"

void FPSShow::onStart() {
  label_ = object().getComponent<engine::Text>();
  if (!label_) {
    // An element that already has a rect keeps its own place.
    if (!object().getComponent<engine::UiRect>()) {
      // Where an automatic layout puts a first label: the top-left corner.
      auto& rect = object().addComponent<engine::UiRect>(engine::vec2(220.0f, 30.0f));
      rect.setAnchor({0.0f, 1.0f});
      rect.setPivot({0.0f, 1.0f});
      rect.setAnchoredPosition({4.0f, -4.0f});
    }
    label_ = &object().addComponent<engine::Text>();
  }
  label_->setColor(engine::Color::black());
  label_->fontSize = 19;
  label_->bold = true;
  label_->alignment = engine::TextAlignment::TopLeft;
  label_->text = labelText(shownFigure_);
  framesAtLastCount_ = static_cast<std::int32_t>(time().advanceCount());
  lastCountTime_ = time().unscaledTime();
  invokeRepeating("UpdateFPS", 0.0001f, 1.0f, [this] { UpdateFPS(); });
}

void FPSShow::UpdateFPS() {
  const auto frames = static_cast<std::int32_t>(time().advanceCount());
  const double now = time().unscaledTime();
  const double span = now - lastCountTime_;
  // Leaving before the baseline moves loses no frames: after a call at 0.2 seconds the next one
  // still counts them. It also keeps a zero span out of the division.
  if (span < kShortestCount) return;
  shownFigure_ = figure(static_cast<double>(frames - framesAtLastCount_) / span);
  framesAtLastCount_ = frames;
  lastCountTime_ = now;
  if (label_) label_->text = labelText(shownFigure_);
}

std::string FPSShow::figure(double rate) {
  char text[32];
  // The width of 5 includes the point and the decimals.
  std::snprintf(text, sizeof text, "%05.2f", std::clamp(rate, 0.0, kHighestRate));
  return text;
}

std::string FPSShow::labelText(const std::string& figure) {
  return "<color=black><size=19><b>FPS: " + figure + "</b></size></color>";
}
