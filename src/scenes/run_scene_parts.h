#pragma once
// Parts of the run scene built in files of their own: the result flow's panels and the intro
// flight. Used by run_scene.cpp only.

namespace engine {
class World;
class SceneObject;
}  // namespace engine
class UIGamePlayController;

namespace scenes {

// The continue offer, the continue panel, the result panel with its completion bar, stars and
// next-song offer, and the "no video" notice; all hidden until the result flow shows them.
void buildResultPanels(engine::World& w, engine::SceneObject& canvas, UIGamePlayController& hud);

// The ball that flies in at the start while the camera moves in and the character glides to the
// start line; it shows the tap-to-play panel when the character lands.
void buildIntroFlight(engine::World& w, engine::SceneObject& camera, engine::SceneObject& character,
                      engine::SceneObject& panelClick);

}  // namespace scenes
