#pragma once
// The sound a window plays on: the OpenAL device as it was made (the frame hands it each frame's
// step plan, the M key mutes it) and the pausable device over it, which holds every sound while
// the game is in the background. Both are owned by the World the sound was installed in.

#include <ostream>
#include <string_view>

namespace audio {
class OpenAlDevice;
}
namespace engine {
class World;
}
namespace platform {
class PausableAudioDevice;
}

namespace pulserun {

struct WindowSound {
  audio::OpenAlDevice* device = nullptr;  // null: the game plays silent on the virtual clock
  platform::PausableAudioDevice* pausable = nullptr;
};

// Opens the default output device and makes it `world`'s sound; without one the game plays
// silent, and `err` says so after `command`.
WindowSound installWindowSound(engine::World& world, std::string_view command, std::ostream& err);

}  // namespace pulserun
