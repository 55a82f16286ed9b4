// Press feedback: the click sound on the way down, a 0.1 s shrink to 85 % and back, and a
// mirrored object that keeps its scale. Driven through the pointer dispatcher as a finger would.
#include <memory>

#include "catalogue/sound_manager.h"
#include "engine/audio.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_events.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "support/widget_fixture.h"
#include "widgets/btn_click_play_sound.h"

namespace {

using engine::vec2;
using engine::vec3;

// Presses a control in the middle of a small canvas and watches its scale and the click source's
// play count. Each test builds the control, sends pointer events at the centre and steps the world
// at 60 frames a second, so six frames make the 0.1 s animation. SetUp creates the sound manager
// first, because control() hands that pointer to the component it adds.
class PressFeedbackTest : public WidgetTest {
 protected:
  void SetUp() override {
    engine::SceneObject& player = world.createObject("SoundManager");
    sound = &player.addComponent<SoundManager>();
    sound->buttonClick = &player.addComponent<engine::AudioSource>();
    auto click = std::make_shared<engine::AudioClip>();
    click->length = 0.2;
    sound->buttonClick->setClip(click);
  }
  engine::SceneObject& control(vec3 scale) {
    engine::SceneObject& o = world.createObject("control", &canvasObject);
    o.addComponent<engine::UiRect>(vec2(200.0f, 200.0f));
    o.addComponent<engine::Image>();
    o.addComponent<BtnClickPlaySound>(sound);
    o.setLocalScale(scale);
    return o;
  }
  void expectScale(const engine::SceneObject& o, vec3 s) {
    EXPECT_NEAR(o.localScale().x, s.x, 1e-4f);
    EXPECT_NEAR(o.localScale().y, s.y, 1e-4f);
    EXPECT_NEAR(o.localScale().z, s.z, 1e-4f);
  }

  SoundManager* sound = nullptr;
  // These initialisers run in declaration order and before SetUp: the canvas needs its object, and
  // both need the base class's world.
  engine::SceneObject& canvasObject = world.createObject("Canvas");
  engine::Canvas& canvas = canvasObject.addComponent<engine::Canvas>(vec2(1080.0f, 1920.0f));
  engine::PointerDispatcher pointer{world};
  const vec2 centre{540.0f, 960.0f};
};

TEST_F(PressFeedbackTest, ShrinksWithAClickOnTheWayDownAndSpringsBackSilentlyOnRelease) {
  engine::SceneObject& o = control({1.0f, 1.0f, 1.0f});
  pointer.pointerDown(centre);
  EXPECT_EQ(sound->buttonClick->playCount(), 1);
  // Three frames are 0.05 s, half of the animation: 1 - 0.15 / 2 = 0.925. Depth is not scaled.
  frames(3);  // half way: linear
  expectScale(o, {0.925f, 0.925f, 1.0f});
  frames(3);
  expectScale(o, {0.85f, 0.85f, 1.0f});

  pointer.pointerUp(centre);
  frames(6);
  expectScale(o, {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(sound->buttonClick->playCount(), 1);
}

TEST_F(PressFeedbackTest, AMirroredObjectClicksButKeepsItsScale) {
  engine::SceneObject& o = control({-1.0f, 1.0f, 1.0f});
  pointer.pointerDown(centre);
  // Ten frames outlast the 0.1 s animation, so a shrink would show here in full.
  frames(10);
  expectScale(o, {-1.0f, 1.0f, 1.0f});
  pointer.pointerUp(centre);
  frames(10);
  expectScale(o, {-1.0f, 1.0f, 1.0f});
  EXPECT_EQ(sound->buttonClick->playCount(), 1);
}

TEST_F(PressFeedbackTest, WorksBesideAButtonAndWithoutAMusicPlayer) {
  engine::SceneObject& o = control({1.0f, 1.0f, 1.0f});
  int clicks = 0;
  o.addComponent<engine::Button>().onClick.add("btnTestClick", [&] { ++clicks; });
  pointer.tap(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sound->buttonClick->playCount(), 1);

  // `sound` points into this object, so the test must not use it from here on.
  world.destroy(sound->object());
  // Also gives the tap's spring-back time to finish before the next press is measured.
  frames(10);
  ASSERT_EQ(world.appServices().find<SoundManager>(), nullptr);
  pointer.pointerDown(centre);  // no player: the press still shrinks
  frames(6);
  expectScale(o, {0.85f, 0.85f, 1.0f});
}

}  // namespace
