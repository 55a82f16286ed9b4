#pragma once
// Shows the run's scenery: on a holder whose children are one set of props per scenery variant,
// it shows the set of the variant the track builder picked for this run and hides the others.
// It only reads the pick; nothing in the run depends on what it shows.

#include "engine/component.h"

class SceneryVariant : public engine::Component {
 protected:
  void onStart() override;
};
