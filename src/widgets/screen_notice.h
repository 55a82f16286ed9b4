#pragma once
// A short notice over every scene ("Sound off"): shown at once at full strength, held a second,
// then faded out over half a second; a new notice replaces the one on show and starts again. It
// counts real time, so it fades while the game is paused or slowed too. It catches no pointers.
//
// The panel (a plate with the text on it) is shown only while a notice is; its own colours are
// the notice's at full strength.

#include <string>

#include "engine/colour.h"
#include "engine/component.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

class ScreenNotice : public engine::Component {
 public:
  static constexpr float kHoldSeconds = 1.0f;
  static constexpr float kFadeSeconds = 0.5f;

  engine::SceneObject* panel = nullptr;
  engine::Image* plate = nullptr;
  engine::Text* text = nullptr;

  void show(const std::string& message);
  bool showing() const;
  // 1 while held, falling to 0 as it fades; 0 when no notice is on show.
  float strength() const;

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  void applyStrength();

  float shownFor_ = 0.0f;  // real seconds since the notice on show was shown
  engine::Color plateColour_;
  engine::Color textColour_;
};
