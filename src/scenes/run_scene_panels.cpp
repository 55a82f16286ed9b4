// The run scene: the result flow's panels, as an author would lay them out on the
// 1080×1920 canvas: the continue offer, the continue tap, the result panel (with the option
// toggle) and the notice.
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "scenes/art.h"
#include "scenes/run_scene_parts.h"
#include "scenes/ui_parts.h"
#include "ui/anim_count.h"
#include "ui/auto_round.h"
#include "ui/choose_option.h"
#include "ui/load_persent.h"
#include "ui/star_fx_controller.h"
#include "ui/ui_gameplay_controller.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::vec2;
using engine::World;

namespace {

const Color kShade = Color::rgba8(10, 8, 30, 200);
const Color kCard = Color::rgba8(36, 28, 78, 240);
const Color kGreen = Color::rgba8(60, 200, 120);
const Color kPink = Color::rgba8(255, 92, 140);
const Color kGold = Color::rgba8(255, 214, 64);
const Color kGrey = Color::rgba8(120, 112, 150);
const Color kPlate = Color::rgba8(56, 44, 110);

// The panels' sprites are painted once per process and shared by every load of the scene.
std::shared_ptr<engine::Sprite> cached(
    const std::string& key, const std::function<std::shared_ptr<engine::Sprite>()>& make) {
  // The map lives as long as the process, so a scene loaded again finds its sprites here and make
  // runs only on a miss. The key alone decides the match: a second call with the same key gets the
  // first sprite back, whatever colour or size it asks for, so a different look needs a different
  // name.
  static std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
  // Indexing adds an empty pointer for a new key, and the reference lets the next line fill that
  // same slot. A null result from make is not kept as final, since the next call for the key tries
  // again.
  auto& sprite = sprites[key];
  if (!sprite) sprite = make();
  return sprite;
}
std::shared_ptr<engine::Sprite> panelSprite(const std::string& name, Color colour) {
  return cached("sprite:" + name, [&] { return art::sprite(name, colour); });
}
// The "disc:" prefix keeps these keys apart from panelSprite's "sprite:" ones, so a disc and a
// plain sprite may share a name.
std::shared_ptr<engine::Sprite> panelDisc(const std::string& name, Color colour, int size) {
  return cached("disc:" + name, [&] { return art::disc(name, colour, size); });
}

// The sprite key is built from the panel's name, so panelContinue and panelContinue2 each keep
// their own shade, at alpha 200 and 110.
SceneObject& fullScreen(World& w, const std::string& name, SceneObject& canvas, Color colour) {
  SceneObject& o = uiElement(w, name, canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  o.addComponent<engine::Image>(panelSprite(name + "Shade", colour));
  return o;
}

// The continue offer: a video for one more try, and the way out after 3 s.
void buildOffer(World& w, SceneObject& canvas, UIGamePlayController& hud) {
  SceneObject& panel = fullScreen(w, "panelContinue", canvas, kShade);
  label(w, "title", panel, {0, 520}, {900, 140}, "CONTINUE?", 110);
  label(w, "hint", panel, {0, 400}, {900, 80}, "Watch a short video to keep running", 44, false);
  SceneObject& badge = uiElement(w, "videoBadge", panel, {0.5f, 0.5f}, {0, 120}, {260, 260});
  badge.addComponent<engine::Image>(panelDisc("offerBadge", kPink, 128));
  label(w, "play", badge, {0, 0}, {260, 260}, "▶", 120);
  // The count-down ring round the badge: ten segments, the last lit 2.8 s after the offer opens,
  // just before the way out shows.
  SceneObject& ring = uiElement(w, "countRing", panel, {0.5f, 0.5f}, {0, 120}, {420, 420});
  auto& count = ring.addComponent<AnimCount>();
  count.spVongDo = panelDisc("ringLit", kGold, 32);
  count.spVongTrang = panelDisc("ringUnlit", Color::rgba8(80, 70, 120), 32);
  constexpr int kSegments = 10;
  for (int i = 0; i < kSegments; ++i) {
    // Each segment is a tenth of a turn on. Sine for x and cosine for y put segment 0 at the top,
    // (0, 180), and go clockwise: segment 1 at 36° lies near (106, 146) and segment 5 at the
    // bottom.
    const float angle = 6.2831853f * static_cast<float>(i) / kSegments;
    SceneObject& segment =
        uiElement(w, "segment" + std::to_string(i), ring, {0.5f, 0.5f},
                  {180.0f * std::sin(angle), 180.0f * std::cos(angle)}, {44, 44});
    // The image sits on a child, so the segment itself only carries the position. Every dot starts
    // with the lit sprite.
    uiElement(w, "dot", segment, {0.5f, 0.5f}, {0, 0}, {44, 44})
        .addComponent<engine::Image>(count.spVongDo);
  }
  // The click handlers hold hud by reference, here and in the other builders, so the controller
  // must outlive these buttons.
  button(w, "btnContinue", panel, {0.5f, 0.5f}, {0, -180}, {640, 150},
         panelSprite("btnContinue", kGreen), "CONTINUE", "btnContinueClick",
         [&hud] { hud.btnContinueClick(); });
  // The background sprite has alpha 0, which leaves only the words to be seen.
  engine::Button& no = button(w, "btnNothank", panel, {0.5f, 0.5f}, {0, -380}, {420, 100},
                              panelSprite("btnNothank", Color::rgba8(0, 0, 0, 0)), "No thanks",
                              "btnNothankClick", [&hud] { hud.btnNothankClick(); });
  hud.panelContinue = &panel;
  // The controller gets the button's object apart from the panel, so it can switch the way out on
  // its own. Only the panel is switched off below.
  hud.btnNothank = &no.object();
  panel.setActive(false);

  // Once the video has paid out: the tap that puts the runner back on the track.
  SceneObject& again = fullScreen(w, "panelContinue2", canvas, Color::rgba8(10, 8, 30, 110));
  // The clear button is as large as the canvas, so a tap anywhere counts. Its own caption is empty
  // because the visible text is a separate label lower down.
  engine::Button& tap = button(w, "btnClickContinue", again, {0.5f, 0.5f}, {0, 0}, {1080, 1920},
                               panelSprite("clear", Color::rgba8(0, 0, 0, 0)), "", "ClickContinue",
                               [&hud] { hud.ClickContinue(); });
  // A second listener beside ClickContinue, which closes the panel. The capture refers to the
  // scene object itself, not to the local name, so it stays valid after this function returns.
  tap.onClick.add("hidePanel", [&again] { again.setActive(false); });
  label(w, "tapText", again, {0, -300}, {900, 120}, "TAP TO CONTINUE", 80);
  hud.panelContinue2 = &again;
  again.setActive(false);
}

// The completion bar with its percentage and the three stars it reveals.
void buildCompletion(World& w, SceneObject& card) {
  SceneObject& stars = uiElement(w, "starEff", card, {0.5f, 0.5f}, {0, 330}, {600, 180});
  auto& reveal = stars.addComponent<starFxController>();
  reveal.delay = 0.35f;
  for (int i = 0; i < 3; ++i) {
    // The stars stand at x = -190, 0 and 190, with the middle one raised by 30, and fill starFX
    // from left to right.
    SceneObject& star =
        uiElement(w, "star" + std::to_string(i), stars, {0.5f, 0.5f},
                  {-190.0f + 190.0f * static_cast<float>(i), i == 1 ? 30.0f : 0.0f}, {150, 150});
    star.addComponent<engine::Image>(panelDisc("resultStar", kGold, 96));
    reveal.starFX[static_cast<std::size_t>(i)] = &star;
  }
  // Only the holder is switched off; the widget below receives it as starEff.
  stars.setActive(false);

  SceneObject& frame = uiElement(w, "barFrame", card, {0.5f, 0.5f}, {0, 120}, {700, 56});
  frame.addComponent<engine::Image>(panelSprite("barFrame", Color::rgba8(20, 16, 44)));
  // At 684×40 inside a 700×56 frame, the bar leaves a rim of 8 units on each side.
  SceneObject& bar = uiElement(w, "imgLoad", frame, {0.5f, 0.5f}, {0, 0}, {684, 40});
  auto& fill = bar.addComponent<engine::Image>(panelSprite("barFill", kPink));
  // The fill amount crops the image only in the Filled type. Zero starts the bar empty, in step
  // with the "0% COMPLETED" text.
  fill.type = engine::ImageType::Filled;
  fill.setFillAmount(0.0f);
  engine::Text& percent = label(w, "txtPersent", card, {0, 50}, {700, 70}, "0% COMPLETED", 48);

  auto& widget = card.addComponent<LoadPersent>();
  widget.imgLoad = &fill;
  widget.txtPersent = &percent;
  widget.checkPanelReplay = true;
  widget.starEff = &stars;
}

// The next song: its name, a preview disc and the button that plays (or unlocks) it.
void buildNextSong(World& w, SceneObject& card, UIGamePlayController& hud) {
  SceneObject& group = uiElement(w, "nextSong", card, {0.5f, 0.5f}, {0, -330}, {900, 200});
  group.addComponent<engine::Image>(panelSprite("nextSongBg", kPlate));
  label(w, "caption", group, {-60, 60}, {600, 50}, "NEXT SONG", 36, false);
  hud.txtNameNewSong = &label(w, "txtNameNewSong", group, {-60, -10}, {600, 80}, "", 52);
  engine::Button& disc = button(w, "btnViewNewSong", group, {0.0f, 0.5f}, {100, 0}, {150, 150},
                                panelDisc("previewDisc", kGrey, 96), "♪", "btnViewNewSongClick",
                                [&hud] { hud.btnViewNewSongClick(); });
  hud.autoRoundBtnView = &disc.object().addComponent<AutoRound>();
  // Both looks are stored in the controller before the button is made, because the button takes
  // hud.spBtnPlay as its first sprite.
  hud.spBtnPlay = panelSprite("spBtnPlay", kGreen);
  hud.spBtnRewars = panelSprite("spBtnRewars", kGold);
  engine::Button& play =
      button(w, "btnPlayGameNewSong", group, {1.0f, 0.5f}, {-120, 0}, {180, 130}, hud.spBtnPlay,
             "PLAY", "btnPlayNewSongClick", [&hud] { hud.btnPlayNewSongClick(); });
  hud.btnPlayGameNewSong = &play.object();
}

// The option toggle at the foot of the card: each tap flips the stored option between 1 and 2
// and shows it on the caption, its first child.
void buildOptionToggle(World& w, SceneObject& card) {
  engine::Button& toggle = captionedButton(w, "btnOption", card, {0.5f, 0.5f}, {0, -540}, {320, 90},
                                           panelSprite("btnOption", kPlate), "Option");
  // The component sits on the button's own object, so the listener has to be added afterwards,
  // once there is an option to refer to. Both go away with the same object.
  auto& option = toggle.object().addComponent<ChooseOption>();
  toggle.onClick.add("setOption", [&option] { option.setOption(); });
}

void buildResult(World& w, SceneObject& canvas, UIGamePlayController& hud) {
  SceneObject& panel = fullScreen(w, "panelReplay", canvas, kShade);
  // Rows are placed from the card's centre, which has 650 units above and below it. The next-song
  // group covers -430 to -230 and the toggle -585 to -495, so a taller row must move its
  // neighbours too.
  SceneObject& card = uiElement(w, "card", panel, {0.5f, 0.5f}, {0, 60}, {980, 1300});
  card.addComponent<engine::Image>(panelSprite("resultCard", kCard));
  hud.txtNameSong = &label(w, "txtNameSong", card, {0, 560}, {900, 100}, "", 70);
  label(w, "scoreCaption", card, {0, 470}, {900, 60}, "SCORE", 40, false);
  hud.txtScore = &label(w, "txtScore", card, {0, -120}, {900, 160}, "0", 140);
  buildCompletion(w, card);
  buildNextSong(w, card, hud);
  buildOptionToggle(w, card);

  // These three hang from the panel's bottom edge, not from the card. Their tops reach 270 while
  // the card ends at 370 (960 + 60 - 650), and steps of 300 leave gaps of 100 between them.
  button(w, "btnHome", panel, {0.5f, 0.0f}, {-300, 200}, {200, 140}, panelSprite("btnHome", kGrey),
         "HOME", "btnHomeClick", [&hud] { hud.btnHomeClick(); });
  button(w, "btnShare", panel, {0.5f, 0.0f}, {0, 200}, {200, 140}, panelSprite("btnShare", kGrey),
         "SHARE", "btnShareClick", [&hud] { hud.btnShareClick(); });
  button(w, "btnReplay", panel, {0.5f, 0.0f}, {300, 200}, {200, 140},
         panelSprite("btnReplay", kPink), "REPLAY", "btnRePlayClick",
         [&hud] { hud.btnRePlayClick(); });
  hud.panelReplay = &panel;
  panel.setActive(false);
}

}  // namespace

void buildResultPanels(World& w, SceneObject& canvas, UIGamePlayController& hud) {
  buildOffer(w, canvas, hud);
  buildResult(w, canvas, hud);
  // The notice is a child of the canvas and not of a panel, so it can show whichever panel is open
  // or closed.
  SceneObject& notice = uiElement(w, "noVideoNotice", canvas, {0.5f, 0.5f}, {0, -700}, {900, 110});
  notice.addComponent<engine::Image>(panelSprite("noticeBg", Color::rgba8(0, 0, 0, 180)));
  label(w, "text", notice, {0, 0}, {900, 110}, "No video available right now", 48);
  hud.noVideoNotice = &notice;
  notice.setActive(false);
}

}  // namespace scenes
