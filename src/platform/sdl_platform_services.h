#pragma once
// What game code asks of the platform, from a window: quitting closes it, web pages open in the
// player's browser (only addresses the given check lets through), and a vibration rumbles the
// gamepads plugged in (with none, nothing happens, as on a phone without a motor).

#include <functional>
#include <string>

#include "engine/platform_services.h"

namespace platform {

class Gamepads;

class SdlPlatformServices : public engine::PlatformServices {
 public:
  // Whether an address may go to the browser: the game's own check of web addresses.
  using AddressCheck = std::function<bool(const std::string& url)>;

  SdlPlatformServices(Gamepads& gamepads, AddressCheck mayOpen)
      : gamepads_(gamepads), mayOpen_(std::move(mayOpen)) {}

  void quit() override { quitRequested_ = true; }
  bool openUrl(const std::string& url) override;
  void vibrate(int milliseconds) override;

  bool quitRequested() const { return quitRequested_; }

 private:
  Gamepads& gamepads_;
  AddressCheck mayOpen_;
  bool quitRequested_ = false;
};

}  // namespace platform
