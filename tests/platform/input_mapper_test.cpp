// SDL input becomes the game's input: fingers and the mouse as touches at the drawable's pixels
// from the bottom-left, the mouse wheel as the wheel over where the mouse is, the steering keys
// and a gamepad as a finger dragging sideways, and the keys and buttons that are no touch as back
// and confirm presses.
#include "platform/input_mapper.h"

#include <gtest/gtest.h>

#include <vector>

#include "hidden_window_fixture.h"

namespace {

using engine::PlayerStep;
using engine::TouchPhase;
using platform::InputMapper;

// One sixtieth of a second, the step length that each takeStep call here passes in.
constexpr double kStep = 1.0 / 60.0;

class InputMapperTest : public HiddenWindowTest {
 protected:
  // The base goes first: it opens the window and then empties the event queue, so events raised by
  // the opening do not reach the mapper in a test's first step.
  void SetUp() override {
    HiddenWindowTest::SetUp();
    // A high-DPI window: 540x960 points over 1080x1920 pixels.
    mapper.setSizes({1080, 1920}, 540, 960);
  }
  // Every pushed event through the queue to the mapper, then one step.
  PlayerStep step() {
    // SDL_PollEvent returns 0 once the queue is empty, which ends the loop. Everything pushed
    // since the last call therefore lands in one step, in the order pushed, and a call with
    // nothing pushed still takes a step.
    for (SDL_Event e; SDL_PollEvent(&e);) mapper.handle(e);
    return mapper.takeStep(kStep);
  }
  // x and y are fractions of the window from its top-left, as SDL reports touches. The touch id of
  // 1 keeps the event apart from SDL_MOUSE_TOUCHID, which marks touches made from a mouse.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // x and y are window points from the top-left, not pixels. The default which of 0 stands for a
  // real mouse; a test passes SDL_TOUCH_MOUSEID for one that SDL made from a touch.
  static SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // The button state in the event stays 0 even while a test holds the button, so a drag is seen
  // only if the mapper remembers the earlier button-down event.
  static SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  // Only the scancode is filled in and the keycode stays 0, so these tests pass only while the
  // mapper tells keys apart by their physical position.
  static SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }

  InputMapper mapper;
};

TEST_F(InputMapperTest, AFingerBecomesTouchesAtDrawablePixelsFromTheBottomLeft) {
  push(finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
  PlayerStep s = step();
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  // SDL's id 77 is not passed on: the mapper numbers the fingers itself, from 1.
  EXPECT_EQ(s.touches[0].fingerId, 1);
  // x is 0.25 * 1080 = 270. SDL measures y from the top, so it is flipped: (1 - 0.25) * 1920 =
  // 1440.
  EXPECT_EQ(s.touches[0].position, engine::vec2(270, 1440));

  push(finger(SDL_FINGERMOTION, 77, 0.5f, 0.75f));
  s = step();
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(s.touches[0].position, engine::vec2(540, 480));
  // The finger went from (270, 1440) to (540, 480). Moving down the screen lowers y, hence 480 -
  // 1440 = -960.
  EXPECT_EQ(s.touches[0].deltaPosition, engine::vec2(270, -960));

  // Nothing was pushed, yet a finger that is still down must appear in each step until it lifts.
  EXPECT_EQ(step().touches.at(0).phase, TouchPhase::Stationary);
  push(finger(SDL_FINGERUP, 77, 0.5f, 0.75f));
  s = step();
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
  // An ended touch is reported in one step and is gone in the next.
  EXPECT_TRUE(step().touches.empty());
}

TEST_F(InputMapperTest, TwoFingersGetTheirOwnIds) {
  push(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
  push(finger(SDL_FINGERDOWN, 9, 0.9f, 0.9f));
  PlayerStep s = step();
  ASSERT_EQ(s.touches.size(), 2u);
  EXPECT_EQ(s.touches[0].fingerId, 1);
  EXPECT_EQ(s.touches[1].fingerId, 2);
}

TEST_F(InputMapperTest, TheLeftMouseButtonIsATouchScaledFromWindowPoints) {
  push(mouseMotion(10, 10));  // no button down: nothing
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  PlayerStep s = step();
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(s.touches[0].fingerId, InputMapper::kMouseId);
  // The scale is 1080 / 540 = 2, so 100 points become 200 pixels, and y flips to 1920 - 200 =
  // 1720.
  EXPECT_EQ(s.touches[0].position, engine::vec2(200, 1720));

  push(mouseMotion(150, 100));
  s = step();
  EXPECT_EQ(s.touches.at(0).phase, TouchPhase::Moved);
  // Fifty points to the right are 100 pixels.
  EXPECT_EQ(s.touches.at(0).deltaPosition, engine::vec2(100, 0));
  push(mouseButton(SDL_MOUSEBUTTONUP, 150, 100));
  EXPECT_EQ(step().touches.at(0).phase, TouchPhase::Ended);
}

TEST_F(InputMapperTest, MouseEventsMadeUpFromTouchesDoNotCountTwice) {
  // SDL can mirror touches as mouse events and the mouse as touches, marking each copy with a
  // special id. Both kinds of copy are pushed here without their originals, so any touch in the
  // step would come from a copy.
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID));
  SDL_Event fromMouse = finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
  push(fromMouse);
  EXPECT_TRUE(step().touches.empty());
}

TEST_F(InputMapperTest, TheWheelAddsUpItsPreciseTurnsOverWhereTheMouseLastWas) {
  // The whole-notch fields are cut towards zero as well, so -0.4 becomes 0 there and a mapper
  // reading them would miss the slow turns below.
  auto wheel = [](float x, float y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    return e;
  };
  push(mouseMotion(100, 200));  // no button down: no touch, but the wheel is there
  push(wheel(0.0f, -0.4f));     // a trackpad's fractions, which whole notches would lose
  push(wheel(0.5f, -0.4f));
  push(wheel(0.0f, 9.0f, SDL_TOUCH_MOUSEID));  // made up from a touch
  PlayerStep s = step();
  EXPECT_TRUE(s.touches.empty());
  // The wheel uses the same conversion as touches: 100 * 2 = 200 across, and 1920 - 200 * 2 = 1520
  // up.
  EXPECT_EQ(s.wheel.position, engine::vec2(200, 1520));
  EXPECT_NEAR(s.wheel.notches.x, 0.5f, 1e-6f);
  // The two turns of -0.4 add up to -0.8; the 9.0 marked as made from a touch is left out.
  EXPECT_NEAR(s.wheel.notches.y, -0.8f, 1e-6f);
  EXPECT_FALSE(step().wheel.turned()) << "a turn counts in one step";

  push(mouseMotion(270, 480));
  push(wheel(0.0f, 1.0f));
  s = step();
  EXPECT_EQ(s.wheel.position, engine::vec2(540, 960));
  EXPECT_EQ(s.wheel.notches, engine::vec2(0.0f, 1.0f));
}

TEST_F(InputMapperTest, ArrowsAndADSteerAVirtualFinger) {
  for (SDL_Scancode code :
       {SDL_SCANCODE_LEFT, SDL_SCANCODE_A, SDL_SCANCODE_RIGHT, SDL_SCANCODE_D}) {
    SCOPED_TRACE(SDL_GetScancodeName(code));
    // The sign of the expected drag: -1 for the keys that steer left, 1 for those that steer
    // right.
    const float way = code == SDL_SCANCODE_LEFT || code == SDL_SCANCODE_A ? -1.0f : 1.0f;
    push(key(SDL_KEYDOWN, code));
    PlayerStep s = step();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    // The virtual finger lands in the middle of the 1080 pixel width, whichever way the key
    // steers.
    EXPECT_EQ(s.touches[0].position.x, 540.0f);
    // No new event arrives: the held key alone moves the finger, starting in the step after it
    // landed.
    s = step();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
    EXPECT_GT(s.touches[0].deltaPosition.x * way, 0.0f);
    push(key(SDL_KEYUP, code));
    // Letting go lifts the finger, so the next key in the loop begins a new touch at the middle
    // again.
    EXPECT_EQ(step().touches.at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(step().touches.empty());
  }
}

TEST_F(InputMapperTest, EscapeIsBackAndSpaceOrEnterConfirmOncePerPress) {
  push(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true));  // held: the repeat presses nothing
  push(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_R));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_DELETE));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_DELETE, true));
  PlayerStep s = step();
  EXPECT_EQ(s.backPresses, 1);
  // Space and Return both count as confirm, and two different keys within one step add up.
  EXPECT_EQ(s.confirmPresses, 2);
  EXPECT_EQ(s.retryPresses, 1);
  // Backspace and Delete give one each; Delete's repeat adds nothing.
  EXPECT_EQ(s.resetPresses, 2);
  EXPECT_TRUE(s.touches.empty());
  s = step();
  EXPECT_EQ(s.backPresses, 0);
  EXPECT_EQ(s.confirmPresses, 0);
  EXPECT_EQ(s.retryPresses, 0);
  EXPECT_EQ(s.resetPresses, 0);
}

TEST_F(InputMapperTest, F11AsksForFullscreenAndMForTheSoundOnceAPress) {
  push(key(SDL_KEYDOWN, SDL_SCANCODE_F11));
  // The step itself is not needed, only its draining of the queue: the toggles are asked of the
  // mapper and are not read from the PlayerStep. Taking one also clears it.
  step();
  EXPECT_TRUE(mapper.takeFullscreenToggle());
  EXPECT_FALSE(mapper.takeFullscreenToggle());
  EXPECT_FALSE(mapper.takeMuteToggle());
  push(key(SDL_KEYDOWN, SDL_SCANCODE_M));
  step();
  EXPECT_TRUE(mapper.takeMuteToggle());
  EXPECT_FALSE(mapper.takeMuteToggle());
}

SDL_Event axis(SDL_JoystickID pad, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = value;
  return e;
}

SDL_Event button(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}

// The pad tests hand events straight to the mapper, so they need no window or event queue.
TEST(GamepadMapping, TheStickOrDpadSteersPastTheDeadZone) {
  InputMapper m;
  const struct {
    SDL_Event event;
    int steering;
  } cases[] = {
      {axis(0, -32768), -1},
      {axis(0, -InputMapper::kStickDeadZone), 0},
      {axis(0, 20000), 1},
      {axis(0, 0), 0},
      {button(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), -1},
      {button(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), 0},
      {button(1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true), 1},
  };
  // One mapper runs through all the cases, so their order matters: each case starts from the state
  // the last one left. A stick exactly at the dead zone still counts as centred. Pad 1's right
  // button is never released, and the checks after the loop rely on that.
  for (const auto& c : cases) {
    m.handle(c.event);
    EXPECT_EQ(m.steering(), c.steering);
  }
  // Two pads leaning opposite ways cancel out; a pad pulled out stops steering.
  m.handle(axis(0, -30000));
  // Pad 0 gives -1 and pad 1, still holding right, gives 1, which sum to 0.
  EXPECT_EQ(m.steering(), 0);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 1;
  // No button-up comes from a pad that is pulled out, so its removal must drop what it held; pad
  // 0's lean to the left is what remains.
  m.handle(removed);
  EXPECT_EQ(m.steering(), -1);
}

TEST(GamepadMapping, AConfirmsBGoesBackXRetriesYResets) {
  InputMapper m;
  m.setSizes({540, 960}, 540, 960);
  m.handle(button(0, SDL_CONTROLLER_BUTTON_A, true));
  m.handle(button(0, SDL_CONTROLLER_BUTTON_A, false));
  // B, Y and Start are never released here: a press counts when the button goes down.
  m.handle(button(0, SDL_CONTROLLER_BUTTON_B, true));
  m.handle(button(0, SDL_CONTROLLER_BUTTON_X, true));
  m.handle(button(0, SDL_CONTROLLER_BUTTON_X, false));
  m.handle(button(1, SDL_CONTROLLER_BUTTON_Y, true));
  m.handle(button(1, SDL_CONTROLLER_BUTTON_START, true));
  PlayerStep s = m.takeStep(kStep);
  EXPECT_EQ(s.confirmPresses, 1);
  EXPECT_EQ(s.startPresses, 1) << "the pause key in a run, confirm elsewhere (the session decides)";
  EXPECT_EQ(s.backPresses, 1);
  EXPECT_EQ(s.retryPresses, 1);
  EXPECT_EQ(s.resetPresses, 1);
  m.handle(axis(0, 32767));
  s = m.takeStep(kStep);
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
}

TEST_F(InputMapperTest, GoingToTheBackgroundCancelsEveryTouchAndLetsKeysGo) {
  push(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  // One touch is the real finger, the other the virtual finger of the held arrow key.
  ASSERT_EQ(step().touches.size(), 2u);
  // The cancelled touches are delivered by the next step, not by this call. Steering drops to 0
  // although no key-up was ever seen.
  mapper.releaseAll();
  PlayerStep s = step();
  ASSERT_EQ(s.touches.size(), 2u);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Cancelled);
  EXPECT_EQ(s.touches[1].phase, TouchPhase::Cancelled);
  EXPECT_EQ(mapper.steering(), 0);
  EXPECT_TRUE(step().touches.empty());
}

}  // namespace

namespace {

// The path is copied with SDL's allocator because SDL's contract is that the receiver frees it
// with SDL_free; a literal could not be freed. Begin and complete events carry no path.
SDL_Event dropEvent(Uint32 type, const char* file = nullptr) {
  SDL_Event e{};
  e.type = type;
  e.drop.file = file ? SDL_strdup(file) : nullptr;  // SDL hands the path over to be freed
  return e;
}

TEST(DropMapping, FilesDroppedTogetherComeAsOneListInTheStepTheDropCompletes) {
  InputMapper m;
  m.handle(dropEvent(SDL_DROPBEGIN));
  m.handle(dropEvent(SDL_DROPFILE, "/music/album"));
  m.handle(dropEvent(SDL_DROPFILE, "/music/ünïcode song.flac"));
  // Taking a step halfway through a drop must neither deliver nor lose the paths gathered so far.
  EXPECT_TRUE(m.takeStep(kStep).droppedPaths.empty()) << "the drop is not complete yet";
  m.handle(dropEvent(SDL_DROPCOMPLETE));
  EXPECT_EQ(m.takeStep(kStep).droppedPaths,
            (std::vector<std::string>{"/music/album", "/music/ünïcode song.flac"}));
  EXPECT_TRUE(m.takeStep(kStep).droppedPaths.empty());
  // A file dropped without a begin (an older SDL) stands on its own.
  m.handle(dropEvent(SDL_DROPFILE, "/music/one.ogg"));
  EXPECT_EQ(m.takeStep(kStep).droppedPaths, (std::vector<std::string>{"/music/one.ogg"}));
}

}  // namespace

TEST_F(InputMapperTest, UpAndDownPressOnceAPressAndAHeldArrowRepeats) {
  push(key(SDL_KEYDOWN, SDL_SCANCODE_DOWN));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, true));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, true));
  push(key(SDL_KEYUP, SDL_SCANCODE_DOWN));
  push(key(SDL_KEYDOWN, SDL_SCANCODE_UP));
  PlayerStep s = step();
  // One press and two repeats make 3. Here repeats do count, unlike those of Escape and Delete.
  EXPECT_EQ(s.downPresses, 3);
  EXPECT_EQ(s.upPresses, 1);
  EXPECT_TRUE(s.touches.empty()) << "up and down steer nothing";
  mapper.handle(button(0, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
  mapper.handle(button(0, SDL_CONTROLLER_BUTTON_DPAD_UP, false));
  mapper.handle(button(0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true));
  s = step();
  EXPECT_EQ(s.upPresses, 1);
  EXPECT_EQ(s.downPresses, 1);
  // The pad's down button is still held, but holding it adds no press to a later step.
  EXPECT_EQ(step().downPresses, 0);
}
