#pragma once
// The exit scene (build index 3), as code: a thank-you screen and the ThankyouController, which
// asks for an interstitial and quits the application three seconds later.

namespace engine {
class World;
}

namespace scenes {

inline constexpr int kExitScene = 3;

void buildExitScene(engine::World& world);

}  // namespace scenes
