// Pointer dispatch: which control a pointer lands on (top-most, visible, not clipped), and the
// down / up / click sequence, from direct calls and from touches; the wheel scrolls what it is
// over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_events.h"
#include "engine/ui_image.h"
#include "engine/ui_mask.h"
#include "engine/ui_scroll.h"
#include "engine/ui_text.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Hears the pointer like a press-feedback widget does.
class PressProbe : public Component, public PointerListener {
 public:
  // Must be set before a pointer event arrives; the handlers use it without a check.
  std::vector<std::string>* log = nullptr;
  void onPointerDown(const PointerEvent&) override { log->push_back("probe down"); }
  void onPointerUp(const PointerEvent&) override { log->push_back("probe up"); }
};

class UiEventsTest : public ::testing::Test {
 protected:
  // A button with an image, its rectangle in canvas pixels from the bottom-left.
  Button& button(const std::string& name, SceneObject& parent, Rect r) {
    SceneObject& o = world.createObject(name, &parent);
    UiRect& rect = o.addComponent<UiRect>(r.size());
    // With anchor and pivot both at the bottom-left, the anchored position is simply the offset
    // between the two bottom-left corners.
    rect.setAnchor({0, 0});
    rect.setPivot({0, 0});
    // The rectangle is given in canvas pixels but the position is relative to the parent. A child
    // at 150, 150 in a parent at 100, 100 gets 50, 50.
    rect.setAnchoredPosition(r.min() - parentOrigin(parent));
    o.addComponent<Image>();
    Button& b = o.addComponent<Button>();
    // The name is captured by value, as the handler outlives this call. A full tap logs "X down",
    // "X up", "X".
    b.onClick.add("btn" + name + "Click", [this, name] { log.push_back(name); });
    b.onPointerDownHandlers.add("down", [this, name] { log.push_back(name + " down"); });
    b.onPointerUpHandlers.add("up", [this, name] { log.push_back(name + " up"); });
    return b;
  }
  vec2 parentOrigin(SceneObject& parent) {
    // The canvas itself, or a parent without a UiRect, counts as having its corner at zero.
    auto* r = parent.getComponent<UiRect>();
    return &parent == &canvasObj || !r ? vec2(0.0f) : r->screenRect().min();
  }
  SceneObject& panel(const std::string& name, Rect r, bool catches) {
    SceneObject& o = world.createObject(name, &canvasObj);
    UiRect& rect = o.addComponent<UiRect>(r.size());
    rect.setAnchor({0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(r.min());
    // A panel that does not catch is drawn but lets the pointer through to what lies below.
    o.addComponent<Image>().setRaycastTarget(catches);
    return o;
  }
  // A scrolling list 1000 high at the bottom of the canvas, its content 3000 high with one row.
  struct ScrollingList {
    ScrollView& scroll;
    UiRect& content;
  };
  ScrollingList scrollingList() {
    SceneObject& view = panel("Scroll View", {0, 0, 1080, 1000}, true);
    ScrollView& scroll = view.addComponent<ScrollView>();
    SceneObject& content = world.createObject("Content", &view);
    UiRect& c = content.addComponent<UiRect>(vec2(1080, 3000));
    // Hung by its top edge, so the content reaches from 1000 down to -2000 and a larger y moves it
    // up. This has to be set before the row is added, because button() reads the content's
    // rectangle: the row at 700 ends up 2700 above the content's corner.
    c.setAnchor({0.5f, 1});
    c.setPivot({0.5f, 1});
    c.setAnchoredPosition({0, 0});
    scroll.content = &content;
    button("Row", content, {0, 700, 1080, 265});
    return {scroll, c};
  }
  std::vector<std::string> tap(vec2 p) {
    // Each tap starts with an empty log, so the result holds this tap's events alone.
    log.clear();
    dispatcher.tap(p);
    return log;
  }
  using Log = std::vector<std::string>;

  World world;  // 1080 x 1920, canvas scale 1
  // The order of these members matters: the canvas object needs the World, and the canvas needs
  // its object.
  SceneObject& canvasObj = world.createObject("Canvas");
  Canvas& canvas = canvasObj.addComponent<Canvas>(vec2(1080, 1920));
  PointerDispatcher dispatcher{world};
  std::vector<std::string> log;
};

TEST_F(UiEventsTest, TheTopMostControlUnderThePointerGetsIt) {
  SceneObject& back = button("Back", canvasObj, {100, 100, 400, 400}).object();
  button("Front", canvasObj, {300, 300, 400, 400});  // a later sibling: drawn over Back
  button("Child", back, {150, 150, 50, 50});         // a child of Back, clear of Front

  EXPECT_EQ(tap({120, 120}), (Log{"Back down", "Back up", "Back"}));
  // Back covers 100 to 500 and Front 300 to 700 on both axes, so 350 lies in both.
  EXPECT_EQ(tap({350, 350}), (Log{"Front down", "Front up", "Front"}));  // overlap: Front
  EXPECT_EQ(tap({160, 160}), (Log{"Child down", "Child up", "Child"}));  // deeper: on top
  EXPECT_EQ(tap({900, 900}), Log{});
  EXPECT_EQ(dispatcher.targetAt({350, 350})->name(), "Front");
}

TEST_F(UiEventsTest, HiddenAndDisabledControlsAreNotHitButANonInteractableOneBlocks) {
  button("Back", canvasObj, {100, 100, 400, 400});
  Button& front = button("Front", canvasObj, {100, 100, 400, 400});

  front.object().setActive(false);
  EXPECT_EQ(tap({200, 200}), (Log{"Back down", "Back up", "Back"}));
  front.object().setActive(true);
  front.setEnabled(false);
  // The object stays active this time; its button and its image are both switched off, and the
  // pointer reaches Back again.
  front.object().getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(tap({200, 200}), (Log{"Back down", "Back up", "Back"}));
  front.setEnabled(true);
  front.object().getComponent<Image>()->setEnabled(true);

  // Not interactable: none of its handlers run, and it still takes the pointer as a panel does.
  front.interactable = false;
  // Back lies right underneath and still hears nothing.
  EXPECT_EQ(tap({200, 200}), Log{});
  // The result tells whether the click was carried out.
  EXPECT_FALSE(front.click());
  front.interactable = true;
  EXPECT_TRUE(front.click());
}

TEST_F(UiEventsTest, LabelsAndIconsOnAButtonPressTheButtonAndPanelsOnTopBlockIt) {
  Button& b = button("Play", canvasObj, {100, 100, 400, 200});
  SceneObject& label = world.createObject("label", &b.object());
  label.addComponent<UiRect>(vec2(400, 200)).setAnchoredPosition({0, 0});
  label.addComponent<Text>("PLAY");  // lets pointers through
  SceneObject& icon = world.createObject("icon", &b.object());
  icon.addComponent<UiRect>(vec2(50, 50)).setAnchoredPosition({0, 0});  // the button's centre
  icon.addComponent<Image>();  // catches, and hands over to the button above it
  // The element hit is the icon, yet the press below is logged by the button: the hit passes up to
  // the nearest control that handles it.
  EXPECT_EQ(dispatcher.elementAt({300, 200}), &icon);
  EXPECT_EQ(tap({300, 200}), (Log{"Play down", "Play up", "Play"}));
  EXPECT_EQ(tap({120, 120}), (Log{"Play down", "Play up", "Play"}));

  // Covers the whole canvas without catching, so the button below still works. The panel after it
  // has the same size but catches, and blocks.
  SceneObject& see = panel("see-through", {0, 0, 1080, 1920}, false);
  EXPECT_EQ(tap({120, 120}), (Log{"Play down", "Play up", "Play"}));
  see.setActive(false);
  panel("loading", {0, 0, 1080, 1920}, true);
  EXPECT_EQ(tap({120, 120}), Log{});
}

TEST_F(UiEventsTest, ClickNeedsTheReleaseOverTheSameControl) {
  button("A", canvasObj, {0, 0, 100, 100});
  button("B", canvasObj, {200, 0, 100, 100});
  dispatcher.pointerDown({50, 50});
  // The release belongs to the control that was pressed, so B hears nothing at all.
  dispatcher.pointerUp({250, 50});  // up goes to A, wherever; no click
  EXPECT_EQ(log, (Log{"A down", "A up"}));

  log.clear();
  dispatcher.pointerDown({50, 50});
  // A cancelled press still gets its up, so a control is not left looking pressed, but no click
  // follows.
  dispatcher.pointerCancel();
  EXPECT_EQ(log, (Log{"A down", "A up"}));
}

TEST_F(UiEventsTest, EveryPointerListenerOnTheObjectHearsItInComponentOrder) {
  Button& b = button("Play", canvasObj, {0, 0, 100, 100});
  b.object().addComponent<PressProbe>().log = &log;
  // The button was added before the probe and so hears each event first. The click comes only
  // after both have heard the release.
  EXPECT_EQ(tap({50, 50}), (Log{"Play down", "probe down", "Play up", "probe up", "Play"}));
}

TEST_F(UiEventsTest, ACanvasWithAHigherSortingOrderIsOnTop) {
  SceneObject& overlayObj = world.createObject("Overlay");  // a later root, sorted by order
  overlayObj.addComponent<Canvas>(vec2(1080, 1920)).sortingOrder = 5;
  button("Main", canvasObj, {0, 0, 500, 500});
  button("Over", overlayObj, {0, 0, 500, 500});
  EXPECT_EQ(tap({100, 100}), (Log{"Over down", "Over up", "Over"}));
  // Now below the main canvas although it was created later, so the sorting order decides and not
  // the order of creation.
  overlayObj.getComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(tap({100, 100}), (Log{"Main down", "Main up", "Main"}));
}

TEST_F(UiEventsTest, ControlsClippedByAMaskAreOnlyHitInsideIt) {
  SceneObject& viewport = panel("viewport", {0, 1000, 1080, 500}, false);
  viewport.addComponent<UiMask>();
  button("Row", viewport, {0, 1400, 1080, 265});  // its top part sticks out of the viewport
  // The viewport covers 1000 to 1500 and the row 1400 to 1665, so 1450 is inside both.
  EXPECT_EQ(tap({500, 1450}), (Log{"Row down", "Row up", "Row"}));
  // Inside the row's rectangle but above the viewport's edge, where the mask cuts it off.
  EXPECT_EQ(tap({500, 1600}), Log{});
}

TEST_F(UiEventsTest, TouchesDriveTheDispatcherAndADragScrollsInsteadOfClicking) {
  auto [scroll, c] = scrollingList();
  // Turns the World's touches and wheel into pointer events while the World steps; no test code
  // calls the dispatcher here.
  world.createObject("EventSystem").addComponent<PointerInput>();

  // One finger in one phase, followed by one frame that handles it.
  auto frame = [&](TouchPhase phase, vec2 p) {
    world.input().setTouches({Touch{0, p, vec2(0.0f), phase}});
    world.step(1.0 / 60);
  };
  frame(TouchPhase::Began, {500, 800});
  frame(TouchPhase::Ended, {500, 800});
  EXPECT_EQ(log, (Log{"Row down", "Row up", "Row"}));

  log.clear();
  frame(TouchPhase::Began, {500, 800});
  frame(TouchPhase::Moved, {500, 805});  // within the threshold: still a press
  frame(TouchPhase::Moved, {500, 900});
  frame(TouchPhase::Ended, {500, 900});
  // Once the drag takes over, the press still ends with an up but the click is withheld, even
  // though the row was pressed first.
  EXPECT_EQ(log, (Log{"Row down", "Row up"}));
  EXPECT_NEAR(c.anchoredPosition().y, 95.0f, 1e-3f);  // moved with the finger past 800 + 5
}

TEST_F(UiEventsTest, AWheelScrollsTheListItIsOverRowsAndAllButNothingElse) {
  auto [scroll, c] = scrollingList();
  button("Header", canvasObj, {0, 1500, 1080, 400});
  world.createObject("EventSystem").addComponent<PointerInput>();
  auto wheel = [&](vec2 at, float notches) {
    world.input().setWheel({at, {0.0f, notches}});
    world.step(1.0 / 60);
    // A frame with the wheel at rest follows, so the checks see where the list is after the turn
    // has ended.
    world.input().setWheel({});
    world.step(1.0 / 60);
  };

  wheel({500, 800}, -2.0f);  // turned towards the player, over a row: the rows below come up
  // The sign turns round: two notches down raise the content by two wheel steps.
  EXPECT_NEAR(c.anchoredPosition().y, 2 * scroll.wheelStep, 1e-3f);
  wheel({500, 100}, 0.25f);  // a trackpad's quarter notch up, between the rows
  // Fractions count in proportion: 2 steps less a quarter leaves 1.75.
  EXPECT_NEAR(c.anchoredPosition().y, 1.75f * scroll.wheelStep, 1e-3f);
  wheel({500, 1600}, -1.0f);  // over the header, outside the list
  EXPECT_NEAR(c.anchoredPosition().y, 1.75f * scroll.wheelStep, 1e-3f);
  // Far more than the way back to the top, to show that the position stops at zero.
  wheel({500, 800}, 100.0f);
  EXPECT_NEAR(c.anchoredPosition().y, 0.0f, 1e-3f) << "no further than the top";
  EXPECT_EQ(log, Log{}) << "a wheel presses nothing";
}

TEST_F(UiEventsTest, ButtonsAreFoundByHandlerNameAndArgument) {
  for (int row = 0; row < 3; ++row) {
    Button& b = button("Row" + std::to_string(row), canvasObj, {0, 300.0f * row, 100, 100});
    // A second handler beside the one button() adds. All three rows share its name and differ only
    // in the argument.
    b.onClick.add("btnPlayClick", row,
                  [this, row] { log.push_back("play " + std::to_string(row)); });
  }
  EXPECT_EQ(findButtonsBoundTo(world, "btnPlayClick").size(), 3u);
  // The argument narrows the three matches down to one row.
  auto found = findButtonsBoundTo(world, "btnPlayClick", 2);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->object().name(), "Row2");
  log.clear();
  found[0]->click();
  // Both click handlers run in the order they were added. A direct click() brings no down or up
  // with it.
  EXPECT_EQ(log, (Log{"Row2", "play 2"}));
  found[0]->object().setActive(false);
  // A button on an inactive object is not offered, since a player could not press it either.
  EXPECT_TRUE(findButtonsBoundTo(world, "btnPlayClick", 2).empty());
  EXPECT_TRUE(findButtonsBoundTo(world, "btnNoSuchClick").empty());
}

TEST_F(UiEventsTest, AControlDestroyedWhilePressedEndsThePressQuietly) {
  Button& b = button("Gone", canvasObj, {0, 0, 100, 100});
  dispatcher.pointerDown({50, 50});
  world.destroy(b.object());
  // Destruction waits for the end of a frame, so this step is what really removes the pressed
  // button.
  world.step(1.0 / 60);
  log.clear();
  // The dispatcher has to notice that its pressed control is gone: it sends no up and no click,
  // and the press is over.
  dispatcher.pointerUp({50, 50});
  EXPECT_EQ(log, Log{});
  EXPECT_FALSE(dispatcher.isPressed());
}

}  // namespace
