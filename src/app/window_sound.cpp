/*
 * Opens the output device, wraps it in the pausable one and gives that to the world, keeping raw
 * pointers to both layers.
 */
#include "app/window_sound.h"

#include <memory>
#include <string>

#include "audio/openal_device.h"
#include "engine/world.h"
#include "platform/pausable_audio_device.h"

namespace pulserun {

WindowSound installWindowSound(engine::World& world, std::string_view command, std::ostream& err) {
  std::string error;
  std::unique_ptr<audio::OpenAlDevice> device = audio::OpenAlDevice::open(
      [&err, command](const std::string& message) { err << command << ": " << message << "\n"; },
      error);
  if (!device) {
    err << command << ": no sound: " << error << "; the game plays silent\n";
    return {};
  }
  WindowSound sound;
  // Each raw pointer is taken before its unique_ptr is moved on, since get() would return null
  // afterwards.
  sound.device = device.get();
  auto pausable = std::make_unique<platform::PausableAudioDevice>(std::move(device));
  sound.pausable = pausable.get();
  world.setAudioDevice(std::move(pausable));
  return sound;
}

}  // namespace pulserun
