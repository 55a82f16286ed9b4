#pragma once
// A frame-rate overlay: once a second of scaled time it shows the frames drawn (the driver's
// advances, however many world steps each took) since its last count divided by the real seconds
// they took, as "FPS: " and the rate, in black, bold, at size 19, in the screen's top-left corner.
//
// A count needs half a second behind it: the first one, just after the overlay starts, and any
// that follows a moment of almost no length (a scene load) waits for the next, so a frame that
// took next to nothing never reads as tens of thousands a second. Counting starts when the
// overlay does, not at the application's start. The figure stops at 9999.99, which the plate
// holds.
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
  // Real seconds a count must span to give a rate.
  static constexpr double kShortestCount = 0.5;
  // The highest rate shown: the widest text the label holds.
  static constexpr double kHighestRate = 9999.99;

  void UpdateFPS();
  // How a rate reads: at least two integer digits and exactly two decimals ("07.00"), at most
  // kHighestRate.
  static std::string figure(double rate);
  // The label's text around a figure ("" before the first count).
  static std::string labelText(const std::string& figure);
  engine::Text* label() const { return label_; }
  // The figure of the last count; empty before the first.
  const std::string& shownFigure() const { return shownFigure_; }

 protected:
  void onStart() override;

 private:
  engine::Text* label_ = nullptr;
  std::string shownFigure_;
  std::int32_t framesAtLastCount_ = 0;  // the driver's advances
  double lastCountTime_ = 0.0;          // real seconds
};
