#pragma once
// An option toggle: the stored "option" flips between 1 and 2 on each press, and the label (the
// text on its first child) shows "Option " and the stored value. A first start stores 1.

#include "engine/component.h"

class ChooseOption : public engine::Component {
 public:
  // Bound to the toggle's control.
  void setOption();

 protected:
  void onStart() override;
};
