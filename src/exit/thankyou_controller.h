#pragma once
// The exit scene's controller: asks the ad service for an interstitial when the scene starts and
// quits the application three seconds later, whether or not an ad was shown.

#include "engine/component.h"
#include "engine/routine.h"

class AdmodController;

class ThankyouController : public engine::Component {
 public:
  static constexpr double kQuitSeconds = 3.0;

  // Set by the scene's builder; none: no interstitial.
  AdmodController* adService = nullptr;

 protected:
  void onStart() override;

 private:
  engine::Routine QuitGame(double seconds);
};
