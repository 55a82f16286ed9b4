// Building blocks of the scenes' interfaces (ui_parts.h).
#include "art/ui_parts.h"

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "engine/ui_animator.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_events.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "engine/world.h"

namespace scenes {

// Builds interface elements in layers, each helper adding components to the object made by the one
// below it. uiElement makes the positioned object; picture, label and imageElement put an image or
// text on it; textElement refines label, and imageButton refines imageElement. screenCanvas sets
// up the root that a screen's elements hang from, so it is called first and its result passed on
// as `parent`.
engine::SceneObject& uiElement(engine::World& w, const std::string& name,
                               engine::SceneObject& parent, engine::vec2 anchor,
                               engine::vec2 position, engine::vec2 size) {
  engine::SceneObject& o = w.createObject(name, &parent);
  auto& rect = o.addComponent<engine::UiRect>(size);
  rect.setAnchor(anchor);
  rect.setAnchoredPosition(position);
  return o;
}

engine::UiAnimator& animatorWith(engine::SceneObject& o, const std::string& state, float seconds,
                                 std::function<void(float)> look) {
  // Each call adds another animator instead of extending one already there, so further states
  // belong on the returned animator.
  auto& anim = o.addComponent<engine::UiAnimator>();
  anim.addState({state, seconds, false, std::move(look), ""});
  return anim;
}

engine::SceneObject& picture(engine::World& w, const std::string& name, engine::SceneObject& parent,
                             engine::vec2 anchor, engine::vec2 position, engine::vec2 size,
                             std::shared_ptr<engine::Sprite> sprite) {
  engine::SceneObject& o = uiElement(w, name, parent, anchor, position, size);
  // Art laid over a control must let taps through to it.
  o.addComponent<engine::Image>(std::move(sprite)).setRaycastTarget(false);
  return o;
}

engine::SceneObject& screenCanvas(engine::World& w, engine::Color clear,
                                  std::shared_ptr<engine::Sprite> background, bool pointers) {
  w.createObject("Main Camera").addComponent<engine::Camera>().background = clear;
  engine::SceneObject& canvasObject = w.createObject("Canvas");
  if (pointers) canvasObject.addComponent<engine::PointerInput>();
  canvasObject.addComponent<engine::Canvas>(engine::vec2(1080.0f, 1920.0f));
  // Made before the canvas is returned, so the background precedes the caller's own elements among
  // its children.
  engine::SceneObject& back = w.createObject("Background", &canvasObject);
  // No size is given because the rectangle takes its extent from the canvas.
  back.addComponent<engine::UiRect>().stretchToParent();
  // The background spans the whole screen, so as a target it could take the taps that miss every
  // control.
  back.addComponent<engine::Image>(std::move(background)).setRaycastTarget(false);
  return canvasObject;
}

engine::Text& label(engine::World& w, const std::string& name, engine::SceneObject& parent,
                    engine::vec2 position, engine::vec2 size, const std::string& text, int fontSize,
                    bool bold) {
  // The anchor is the parent's centre: directly under the 1080 wide canvas, an x of 540 or -540
  // puts the pivot on a side edge.
  auto& t = uiElement(w, name, parent, {0.5f, 0.5f}, position, size)
                .addComponent<engine::Text>(text, fontSize);
  t.bold = bold;
  return t;
}

engine::SceneObject& imageElement(engine::World& w, const std::string& name,
                                  engine::SceneObject& parent, engine::vec2 position,
                                  engine::vec2 size, std::shared_ptr<engine::Sprite> sprite) {
  engine::SceneObject& o = uiElement(w, name, parent, {0.5f, 0.5f}, position, size);
  o.addComponent<engine::Image>(std::move(sprite));
  return o;
}

engine::Text& textElement(engine::World& w, const std::string& name, engine::SceneObject& parent,
                          engine::vec2 position, engine::vec2 size, const std::string& text,
                          int fontSize, engine::Color colour, engine::TextAlignment alignment,
                          bool bold) {
  engine::Text& t = label(w, name, parent, position, size, text, fontSize, bold);
  t.setColor(colour);
  t.alignment = alignment;
  return t;
}

engine::Button& imageButton(engine::World& w, const std::string& name, engine::SceneObject& parent,
                            engine::vec2 position, engine::vec2 size,
                            std::shared_ptr<engine::Sprite> sprite) {
  // Built on imageElement and not picture, whose image ignores pointers and would leave the button
  // without taps.
  engine::SceneObject& o = imageElement(w, name, parent, position, size, std::move(sprite));
  return o.addComponent<engine::Button>();
}

}  // namespace scenes
