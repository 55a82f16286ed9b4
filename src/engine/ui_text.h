#pragma once
// A UI text element: the string, its font size in canvas units, colour, weight and alignment in
// its UiRect. Texts let pointers through by default, so a label over a control does not take
// its clicks.

#include <string>

#include "engine/ui_graphic.h"

namespace engine {

enum class TextAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

class Text : public UiGraphic {
 public:
  Text() : UiGraphic(false) {}
  explicit Text(std::string text, int fontSize = 36)
      : UiGraphic(false), text(std::move(text)), fontSize(fontSize) {}

  std::string text;
  int fontSize = 36;
  bool bold = false;
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
