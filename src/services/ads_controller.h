#pragma once
// A component the scenes may carry for ads; it does nothing and nothing refers to it. The ad
// service is AdmodController.

#include "engine/component.h"

class AdsController : public engine::Component {
 protected:
  void onStart() override {}
  void onFrame() override {}
};
