// The scenes' buttons with press feedback (buttons.h).
#include "widgets/buttons.h"

#include "art/ui_parts.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "widgets/btn_click_play_sound.h"

namespace scenes {

namespace {

// The face: an image that is a button with press feedback.
engine::Button& face(engine::World& w, SoundManager* clickPlayer, const std::string& name,
                     engine::SceneObject& parent, engine::vec2 anchor, engine::vec2 position,
                     engine::vec2 size, std::shared_ptr<engine::Sprite> sprite) {
  // Image, button and press feedback share one object. The caption is made as a child of it, so
  // the shrink on a press takes the caption along with the face.
  engine::SceneObject& o = uiElement(w, name, parent, anchor, position, size);
  o.addComponent<engine::Image>(std::move(sprite));
  auto& b = o.addComponent<engine::Button>();
  o.addComponent<BtnClickPlaySound>(clickPlayer);
  return b;
}

// The caption keeps inside the face the sprite draws (its rounded ends and its shadow take the
// rest); a longer caption shrinks to fit.
engine::Text& captionOn(engine::World& w, engine::Button& b, engine::vec2 size,
                        const std::string& caption, int fontSize) {
  // A face 360 wide gives a caption box 295.2 wide; the height is not reduced.
  return label(w, "caption", b.object(), {0, 0}, {size.x * 0.82f, size.y}, caption, fontSize);
}

}  // namespace

// The face has to exist first, because the caption is parented to its object. The font size
// follows the face's height and the cast drops the fraction: a height of 92 gives 36.8, so 36.
engine::Button& captionedButton(engine::World& w, SoundManager* clickPlayer,
                                const std::string& name, engine::SceneObject& parent,
                                engine::vec2 anchor, engine::vec2 position, engine::vec2 size,
                                std::shared_ptr<engine::Sprite> sprite,
                                const std::string& caption) {
  engine::Button& b = face(w, clickPlayer, name, parent, anchor, position, size, std::move(sprite));
  // An empty caption makes no text object at all, so a caller that wants to fill the caption in
  // later needs buttonWithCaption instead.
  if (!caption.empty()) captionOn(w, b, size, caption, static_cast<int>(size.y * 0.4f));
  return b;
}

engine::Button& button(engine::World& w, SoundManager* clickPlayer, const std::string& name,
                       engine::SceneObject& parent, engine::vec2 anchor, engine::vec2 position,
                       engine::vec2 size, std::shared_ptr<engine::Sprite> sprite,
                       const std::string& caption, const std::string& handlerName,
                       std::function<void()> handler) {
  engine::Button& b = captionedButton(w, clickPlayer, name, parent, anchor, position, size,
                                      std::move(sprite), caption);
  b.onClick.add(handlerName, std::move(handler));
  return b;
}

// Makes the caption even when its text is empty, because the result holds a reference that needs a
// real text element. The settings rows rely on this: they pass an empty caption and write the
// value into it afterwards.
CaptionedButton buttonWithCaption(engine::World& w, SoundManager* clickPlayer,
                                  const std::string& name, engine::SceneObject& parent,
                                  engine::vec2 anchor, engine::vec2 position, engine::vec2 size,
                                  std::shared_ptr<engine::Sprite> sprite,
                                  const std::string& caption, int captionSize,
                                  const std::string& handlerName, std::function<void()> handler) {
  engine::Button& b = face(w, clickPlayer, name, parent, anchor, position, size, std::move(sprite));
  engine::Text& text = captionOn(w, b, size, caption, captionSize);
  b.onClick.add(handlerName, std::move(handler));
  // Both members are references and own nothing, so the result must not be used after the button's
  // object is gone.
  return {b, text};
}

// Differs from the others in starting from the plain image button, to which only the feedback is
// added; there is no caption and no handler yet.
engine::Button& feedbackImageButton(engine::World& w, SoundManager* clickPlayer,
                                    const std::string& name, engine::SceneObject& parent,
                                    engine::vec2 position, engine::vec2 size,
                                    std::shared_ptr<engine::Sprite> sprite) {
  engine::Button& b = imageButton(w, name, parent, position, size, std::move(sprite));
  b.object().addComponent<BtnClickPlaySound>(clickPlayer);
  return b;
}

}  // namespace scenes
