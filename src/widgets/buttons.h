#pragma once
// The scenes' buttons with press feedback (BtnClickPlaySound): a press clicks on `clickPlayer`,
// the music player the scene's builder fetched from the World's services (none: a silent press),
// and shrinks the button a little. Plain image buttons without feedback are in art/ui_parts.h.

#include <functional>
#include <memory>
#include <string>

#include "engine/sprite.h"
#include "engine/transform_math.h"

namespace engine {
class World;
class SceneObject;
class Button;
class Text;
}  // namespace engine
class SoundManager;

namespace scenes {

// A button with an image and a caption (none when `caption` is empty); the caller binds its
// handlers.
engine::Button& captionedButton(engine::World& w, SoundManager* clickPlayer,
                                const std::string& name, engine::SceneObject& parent,
                                engine::vec2 anchor, engine::vec2 position, engine::vec2 size,
                                std::shared_ptr<engine::Sprite> sprite, const std::string& caption);

// The same button, whose click runs `handler` under the name `handlerName`.
engine::Button& button(engine::World& w, SoundManager* clickPlayer, const std::string& name,
                       engine::SceneObject& parent, engine::vec2 anchor, engine::vec2 position,
                       engine::vec2 size, std::shared_ptr<engine::Sprite> sprite,
                       const std::string& caption, const std::string& handlerName,
                       std::function<void()> handler);

// A button bound like `button`, whose caption has a size of its own and is handed back for the
// caller to keep up to date.
struct CaptionedButton {
  engine::Button& button;
  engine::Text& caption;
};
CaptionedButton buttonWithCaption(engine::World& w, SoundManager* clickPlayer,
                                  const std::string& name, engine::SceneObject& parent,
                                  engine::vec2 anchor, engine::vec2 position, engine::vec2 size,
                                  std::shared_ptr<engine::Sprite> sprite,
                                  const std::string& caption, int captionSize,
                                  const std::string& handlerName, std::function<void()> handler);

// An image at `position` from `parent`'s centre that is a button with press feedback; the caller
// binds its handlers.
engine::Button& feedbackImageButton(engine::World& w, SoundManager* clickPlayer,
                                    const std::string& name, engine::SceneObject& parent,
                                    engine::vec2 position, engine::vec2 size,
                                    std::shared_ptr<engine::Sprite> sprite);

}  // namespace scenes
