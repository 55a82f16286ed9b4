#pragma once
// Building blocks of the scenes' interfaces: positioned UI elements, images, labels, plain image
// buttons, one-state animators. The buttons with press feedback are widgets (widgets/buttons.h).

#include <functional>
#include <memory>
#include <string>

#include "engine/colour.h"
#include "engine/sprite.h"
#include "engine/transform_math.h"
#include "engine/ui_text.h"

namespace engine {
class World;
class SceneObject;
class Button;
class UiAnimator;
}  // namespace engine

namespace scenes {

// A UI element under `parent` hung at `anchor` of it, its pivot at `position` from there.
engine::SceneObject& uiElement(engine::World& w, const std::string& name,
                               engine::SceneObject& parent, engine::vec2 anchor,
                               engine::vec2 position, engine::vec2 size);

// A UI animator with one state that plays once over `seconds`.
engine::UiAnimator& animatorWith(engine::SceneObject& o, const std::string& state, float seconds,
                                 std::function<void(float)> look = {});

// An image that does not catch pointers (art, not a control).
engine::SceneObject& picture(engine::World& w, const std::string& name, engine::SceneObject& parent,
                             engine::vec2 anchor, engine::vec2 position, engine::vec2 size,
                             std::shared_ptr<engine::Sprite> sprite);

// A 2D screen: a camera clearing to `clear`, the 1080×1920 canvas (taking pointers when asked,
// added first so taps reach controls before frame steps read the same touches) and a full-screen
// background. Returns the canvas object.
engine::SceneObject& screenCanvas(engine::World& w, engine::Color clear,
                                  std::shared_ptr<engine::Sprite> background, bool pointers);

// A text element of its own, filling `size` at `position` of `parent`'s centre.
engine::Text& label(engine::World& w, const std::string& name, engine::SceneObject& parent,
                    engine::vec2 position, engine::vec2 size, const std::string& text, int fontSize,
                    bool bold = true);

// An image at `position` from `parent`'s centre that takes pointers, so nothing beneath it does.
engine::SceneObject& imageElement(engine::World& w, const std::string& name,
                                  engine::SceneObject& parent, engine::vec2 position,
                                  engine::vec2 size, std::shared_ptr<engine::Sprite> sprite);

// A label in `colour`, aligned as asked.
engine::Text& textElement(engine::World& w, const std::string& name, engine::SceneObject& parent,
                          engine::vec2 position, engine::vec2 size, const std::string& text,
                          int fontSize, engine::Color colour,
                          engine::TextAlignment alignment = engine::TextAlignment::Center,
                          bool bold = true);

// A button that is an image alone, at `position` from `parent`'s centre, without press feedback
// (widgets/buttons.h makes the ones with); the caller binds its handlers.
engine::Button& imageButton(engine::World& w, const std::string& name, engine::SceneObject& parent,
                            engine::vec2 position, engine::vec2 size,
                            std::shared_ptr<engine::Sprite> sprite);

}  // namespace scenes
