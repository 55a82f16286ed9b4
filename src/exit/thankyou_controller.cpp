/*
 * Requests the ad first, then starts the quit countdown as a routine, so nothing about the ad
 * delays the quit.
 */
#include "exit/thankyou_controller.h"

#include "engine/platform_services.h"
#include "engine/world.h"
#include "services/admod_controller.h"

void ThankyouController::onStart() {
  if (adService) adService->ShowInterstitial();
  startRoutine(QuitGame(kQuitSeconds));
}

engine::Routine ThankyouController::QuitGame(double seconds) {
  co_await engine::waitSeconds(seconds);
  world().platform().quit();
}
