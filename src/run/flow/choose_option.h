#pragma once
// An option toggle: the stored "option" flips between 1 and 2 on each press, and the label shows
// "Option " and the stored value. A first start stores 1.

#include "engine/component.h"

namespace engine {
class Text;
}

class ChooseOption : public engine::Component {
 public:
  engine::Text* label = nullptr;  // scene input

  // Bound to the toggle's control.
  void setOption();

 protected:
  void onStart() override;
};
