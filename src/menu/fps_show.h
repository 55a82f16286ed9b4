#pragma once
// A frame-rate overlay: once a second of scaled time it counts the frames since its last count,
// and a label at the screen's top-left corner shows "FPS: " and that count, in black, bold, at
// size 19. The first count, just after the object starts, takes every frame since the
// application started.
//
// The label is a UI text element on the overlay's own object (made if missing), kept up to date
// at each count. Its text is the rich-text string of the label, tags and all; colour, size and
// weight are also set on the element for a renderer that does not read the tags.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/ui_text.h"

class FPSShow : public engine::Component {
 public:
  std::string fps;
  std::int32_t previousFrame = 0;

  void UpdateFPS();
  // What the label shows.
  std::string labelText() const;
  engine::Text* label() const { return label_; }

 protected:
  void onStart() override;

 private:
  engine::Text* label_ = nullptr;
};
