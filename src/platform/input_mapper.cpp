/*
 * Gathers SDL events into state that the game collects once per step. handle() sorts events into
 * touches, held directions and press counters; takeStep() copies them into a PlayerStep and clears
 * what happened, while what is still held (keys, sticks, the mouse button) carries over. Held
 * directions are not reported as such: steering() reduces them to one side, which steeringFinger_
 * turns into a further touch. The fullscreen and mute toggles bypass the step and are taken by
 * their own calls. Positions depend on the sizes last given to setSizes().
 */
#include "platform/input_mapper.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_stdinc.h>
#include <SDL2/SDL_touch.h>

#include <algorithm>

namespace platform {

void InputMapper::setSizes(engine::Screen drawable, int windowWidth, int windowHeight) {
  drawable_ = drawable;
  // A window size of zero or less falls back to the drawable's, so mouse points then count as
  // pixels one to one.
  windowWidth_ = windowWidth > 0 ? windowWidth : drawable.width;
  windowHeight_ = windowHeight > 0 ? windowHeight : drawable.height;
}

// SDL's y grows downward, so it is flipped: on a drawable 1000 pixels high, y = 0.25 becomes 750.
engine::vec2 InputMapper::fingerPosition(float x, float y) const {
  return {x * static_cast<float>(drawable_.width),
          (1.0f - y) * static_cast<float>(drawable_.height)};
}

// Points are scaled to pixels before the flip. A window 540 points wide on a 1080 pixel drawable
// has sx = 2, so x = 100 becomes 200.
engine::vec2 InputMapper::mousePosition(int x, int y) const {
  const float sx = static_cast<float>(drawable_.width) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawable_.height) / static_cast<float>(windowHeight_);
  return {static_cast<float>(x) * sx,
          static_cast<float>(drawable_.height) - static_cast<float>(y) * sy};
}

// Looks up a finger's id, or gives it one if it has none. With ids 1 and 3 taken, the next new
// finger gets 2.
int InputMapper::fingerId(SDL_FingerID finger) {
  if (auto it = fingerIds_.find(finger); it != fingerIds_.end()) return it->second;
  int id = 1;  // the smallest free one, as a phone numbers its fingers
  while (std::any_of(fingerIds_.begin(), fingerIds_.end(),
                     [id](const auto& entry) { return entry.second == id; }))
    ++id;
  fingerIds_[finger] = id;
  return id;
}

void InputMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const engine::vec2 at = fingerPosition(e.tfinger.x, e.tfinger.y);
      const int id = fingerId(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        touches_.down(id, at);
      } else if (e.type == SDL_FINGERMOTION) {
        touches_.move(id, at);
      } else {
        touches_.up(id, at);
        // Frees the id for the next finger; this has to follow the lookup above, which would
        // otherwise hand out a new one.
        fingerIds_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      wheel_.position = mousePosition(e.button.x, e.button.y);
      if (mouseDown_)
        touches_.down(kMouseId, wheel_.position);
      else
        touches_.up(kMouseId, wheel_.position);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      wheel_.position = mousePosition(e.motion.x, e.motion.y);
      // Without the button held, motion only updates where the wheel acts and makes no touch.
      if (mouseDown_) touches_.move(kMouseId, wheel_.position);
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) wheel(e.wheel);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        const int v = e.caxis.value;
        // Only the side is kept, not how far the stick leans: 8000 still gives 0, 8001 gives 1.
        pads_[e.caxis.which].stick = v < -kStickDeadZone ? -1 : v > kStickDeadZone ? 1 : 0;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      controllerButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPCOMPLETE:
      drop(e.drop);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Drops the pad's held directions with it; otherwise a pad pulled out while steering would
      // keep steering.
      pads_.erase(e.cdevice.which);
      break;
    default:
      break;
  }
}

void InputMapper::key(const SDL_KeyboardEvent& e, bool down) {
  const SDL_Scancode code = e.keysym.scancode;
  // Held state follows both press and release, so it is set before the early return for releases
  // and repeats.
  if (code == SDL_SCANCODE_LEFT || code == SDL_SCANCODE_A) leftKey_ = down;
  if (code == SDL_SCANCODE_RIGHT || code == SDL_SCANCODE_D) rightKey_ = down;
  // A list is walked, and a value stepped, by holding an arrow: its repeats count.
  if (down) {
    if (code == SDL_SCANCODE_UP || code == SDL_SCANCODE_W) ++upPresses_;
    if (code == SDL_SCANCODE_DOWN || code == SDL_SCANCODE_S) ++downPresses_;
    if (code == SDL_SCANCODE_LEFT || code == SDL_SCANCODE_A) ++leftPresses_;
    if (code == SDL_SCANCODE_RIGHT || code == SDL_SCANCODE_D) ++rightPresses_;
  }
  if (!down || e.repeat) return;  // any other key held down presses once
  switch (code) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      ++backPresses_;
      break;
    case SDL_SCANCODE_SPACE:
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      ++confirmPresses_;
      break;
    case SDL_SCANCODE_R:
      ++retryPresses_;
      break;
    case SDL_SCANCODE_P:
      ++pausePresses_;
      break;
    case SDL_SCANCODE_BACKSPACE:
    case SDL_SCANCODE_DELETE:
      ++resetPresses_;
      break;
    case SDL_SCANCODE_F11:
      // Flipped rather than set, so two presses before the window asks cancel out.
      fullscreenToggle_ = !fullscreenToggle_;
      break;
    case SDL_SCANCODE_M:
      muteToggle_ = !muteToggle_;
      break;
    default:
      break;
  }
}

void InputMapper::wheel(const SDL_MouseWheelEvent& e) {
  // The precise amounts (SDL 2.0.18 on): a trackpad turns by fractions of a notch, which the
  // whole-notch amounts would round away.
  wheel_.notches += engine::vec2(e.preciseX, e.preciseY);
}

void InputMapper::controllerButton(const SDL_ControllerButtonEvent& e, bool down) {
  // The first button event from a pad creates its entry, with nothing held.
  Pad& pad = pads_[e.which];
  switch (e.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      pad.left = down;
      if (down) ++leftPresses_;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      pad.right = down;
      if (down) ++rightPresses_;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      if (down) ++upPresses_;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      if (down) ++downPresses_;
      break;
    case SDL_CONTROLLER_BUTTON_A:
      if (down) ++confirmPresses_;
      break;
    case SDL_CONTROLLER_BUTTON_START:
      if (down) ++startPresses_;
      break;
    case SDL_CONTROLLER_BUTTON_B:
      if (down) ++backPresses_;
      break;
    case SDL_CONTROLLER_BUTTON_X:
      if (down) ++retryPresses_;
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      if (down) ++resetPresses_;
      break;
    default:
      break;
  }
}

void InputMapper::drop(const SDL_DropEvent& e) {
  if (e.type == SDL_DROPBEGIN) {
    dropping_ = true;
  } else if (e.type == SDL_DROPFILE && e.file) {
    // A drop without its begin (an older SDL, another backend) stands on its own.
    (dropping_ ? dropGathered_ : dropped_).emplace_back(e.file);
  } else if (e.type == SDL_DROPCOMPLETE) {
    dropping_ = false;
    // Paths gathered since the begin are published together, so a step taken in the middle of a
    // drop sees none of them rather than a part.
    dropped_.insert(dropped_.end(), dropGathered_.begin(), dropGathered_.end());
    dropGathered_.clear();
  }
  // SDL hands the path over to be freed by whoever takes the event.
  if (e.file) SDL_free(e.file);
}

// Each side is a flag, not a sum: a key and a pad both pointing left still give -1.
int InputMapper::steering() const {
  int left = leftKey_ ? 1 : 0, right = rightKey_ ? 1 : 0;
  for (const auto& [id, pad] : pads_) {
    if (pad.left || pad.stick < 0) left = 1;
    if (pad.right || pad.stick > 0) right = 1;
  }
  return right - left;  // both at once cancel out
}

engine::PlayerStep InputMapper::takeStep(double seconds) {
  engine::PlayerStep step;
  step.touches = touches_.takeStep();
  // Called on every step, also when steering is 0, so the virtual finger learns that the keys were
  // let go.
  if (auto t = steeringFinger_.step(steering(), seconds, drawable_)) step.touches.push_back(*t);
  step.backPresses = backPresses_;
  step.confirmPresses = confirmPresses_;
  step.retryPresses = retryPresses_;
  step.resetPresses = resetPresses_;
  step.upPresses = upPresses_;
  step.downPresses = downPresses_;
  step.leftPresses = leftPresses_;
  step.rightPresses = rightPresses_;
  step.pausePresses = pausePresses_;
  step.startPresses = startPresses_;
  step.focusLost = focusLost_;
  step.wheel = wheel_;
  step.droppedPaths.swap(dropped_);
  dropped_.clear();
  backPresses_ = confirmPresses_ = retryPresses_ = resetPresses_ = 0;
  upPresses_ = downPresses_ = leftPresses_ = rightPresses_ = 0;
  pausePresses_ = startPresses_ = 0;
  focusLost_ = false;
  // Only the turning is used up; the position stays, since the mouse may not move before the next
  // scroll.
  wheel_.notches = engine::vec2(0.0f);
  return step;
}

// Press counters are left alone, so presses made before the focus was lost still reach the next
// step.
void InputMapper::releaseAll() {
  focusLost_ = true;
  touches_.cancelAll();
  // A finger still on the screen is numbered afresh at its next event.
  fingerIds_.clear();
  mouseDown_ = false;
  wheel_.notches = engine::vec2(0.0f);
  leftKey_ = rightKey_ = false;
  // Entries are reset in place; a stick still leaning counts as centred until its next axis event.
  for (auto& [id, pad] : pads_) pad = Pad{};
  steeringFinger_.cancel();
}

bool InputMapper::takeMuteToggle() {
  const bool toggle = muteToggle_;
  muteToggle_ = false;
  return toggle;
}

bool InputMapper::takeFullscreenToggle() {
  const bool toggle = fullscreenToggle_;
  fullscreenToggle_ = false;
  return toggle;
}

}  // namespace platform
