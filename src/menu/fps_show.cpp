/*
 * Finds or makes the label on its own object, styles it, then rewrites its text at each repeating
 * count.
 */
#include "menu/fps_show.h"

#include <cstdio>

#include "engine/frame_time.h"
#include "engine/scene_object.h"
#include "engine/ui_rect.h"

void FPSShow::onStart() {
  label_ = object().getComponent<engine::Text>();
  if (!label_) {
    // A rectangle that is already there keeps its placement; only a new one is put in the corner.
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
  label_->text = labelText();
  invokeRepeating("UpdateFPS", 0.0001f, 1.0f, [this] { UpdateFPS(); });
}

void FPSShow::UpdateFPS() {
  const auto frames = static_cast<std::int32_t>(time().frameCount());
  char text[32];
  // Two decimals, padded with zeros to five characters: 60 frames give "60.00" and 7 give "07.00".
  std::snprintf(text, sizeof text, "%05.2f", static_cast<double>(frames - previousFrame));
  fps = text;
  previousFrame = frames;
  if (label_) label_->text = labelText();
}

std::string FPSShow::labelText() const {
  return "<color=black><size=19><b>FPS: " + fps + "</b></size></color>";
}
