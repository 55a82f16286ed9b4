/*
 * Builds the song list screen: a canvas holding a scrolling list, a header over it, a frame-rate
 * plate, a notice and a loading panel, plus a separate controller object. The controller gets
 * pointers to the content, title, stars and panels, and two prefabs from which rows can be made,
 * so no song row exists yet when the build ends. Sprites come from one shared set that the first
 * use creates. Siblings are made from back to front, and the controller comes last because its
 * fields point at objects that must already exist.
 */
#include "scenes/list_song_scene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/ui_animator.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_events.h"
#include "engine/ui_image.h"
#include "engine/ui_layout_group.h"
#include "engine/ui_mask.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "menu/fps_show.h"
#include "menu/item_song.h"
#include "menu/list_song_controller.h"
#include "menu/quit_game_ui.h"
#include "scenes/art.h"
#include "scenes/ui_parts.h"
#include "ui/auto_round.h"
#include "ui/ball_ui.h"
#include "ui/ballon_head.h"
#include "ui/btn_click_play_sound.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::vec2;
using engine::World;
using SpritePtr = std::shared_ptr<engine::Sprite>;

namespace {

constexpr float kHeaderHeight = 620.0f;
// The fixed first child leaves room for the header and a caption; with the privacy row it takes
// the content's 862 units beyond the rows.
constexpr float kListTopHeight = 700.0f;
// With the 862 units mentioned above this is 862 - 700 = 162. Raising the top child's height
// shrinks the privacy row by the same amount, so their sum stays equal to kContentExtra.
constexpr float kPolicyRowHeight = ListSongController::kContentExtra - kListTopHeight;

const Color kLavender = Color::rgba8(200, 190, 255);
const Color kGold = Color::rgba8(255, 200, 64);
const Color kPink = Color::rgba8(255, 64, 129);

// The screen's sprites, painted once and shared by every build of the scene.
struct ListArt {
  SpritePtr background = engine::Sprite::fromTexture(
      "listBackground",
      art::gradient("listBackground", Color::rgba8(14, 8, 40), Color::rgba8(74, 26, 112)));
  // Sprites are painted at most about their shown size (panels at a quarter) and stretched.
  SpritePtr header = engine::Sprite::fromTexture(
      "header", art::gradient("header", Color::rgba8(30, 14, 70), Color::rgba8(16, 8, 44)));
  SpritePtr headerEdge = art::sprite("headerEdge", Color::rgba8(140, 100, 240, 200), 4, 4);
  // Painted at 250 by 59 for the row's 1000 by 236 card, a quarter on both axes, so the 12-unit
  // corner shows as 48. If the card's shape changes in songRow, this size must keep its ratio or
  // the corners stretch unevenly.
  SpritePtr cardFree = art::roundedRect("cardFree", Color::rgba8(46, 30, 96, 235), 250, 59, 12.0f,
                                        Color::rgba8(130, 100, 235), 1.2f);
  SpritePtr cardVideo =
      art::roundedRect("cardVideo", Color::rgba8(78, 44, 34, 235), 250, 59, 12.0f, kGold, 1.2f);
  SpritePtr plate = art::roundedRect("plate", Color::rgba8(0, 0, 0, 200), 215, 30, 14.0f);
  SpritePtr policyButton = art::roundedRect("policyButton", Color::rgba8(255, 255, 255, 24), 130,
                                            23, 11.0f, kLavender, 1.0f);
  SpritePtr fpsPlate = art::roundedRect("fpsPlate", Color::rgba8(255, 255, 255, 190), 56, 10, 4.0f);
  SpritePtr shade = art::sprite("shade", Color::rgba8(6, 2, 20, 225), 8, 8);
  SpritePtr clear = art::sprite("clear", Color::clear(), 4, 4);

  SpritePtr btnPlay = art::roundIcon("btnPlay", kPink, Color::white(), 128, art::IconMark::Play);
  SpritePtr btnRewards =
      art::roundIcon("btnRewars", kGold, Color::rgba8(60, 30, 10), 128, art::IconMark::Video);
  SpritePtr centrePlay =
      art::roundIcon("btnCenter", kPink, Color::white(), 160, art::IconMark::Play);
  SpritePtr quit = art::roundIcon("btnQuit", Color::rgba8(255, 255, 255, 40), Color::white(), 90,
                                  art::IconMark::Close);
  SpritePtr videoMark =
      art::roundIcon("videoMark", kGold, Color::rgba8(60, 30, 10), 56, art::IconMark::Video);
  SpritePtr discFree = art::vinylDisc("spCD", kPink, 160);
  SpritePtr discVideo = art::vinylDisc("spCdRewars", kGold, 160);
  SpritePtr heartLike = art::heartIcon("spHeartLike", Color::rgba8(255, 70, 110), 100, true);
  SpritePtr heartNoLike =
      art::heartIcon("spHeartNolike", Color::rgba8(255, 255, 255, 170), 100, false);
  SpritePtr rowStar = art::starIcon("star", kGold, 56);
  SpritePtr rowNoStar = art::starIcon("noStar", Color::rgba8(255, 255, 255, 45), 56);
  SpritePtr topStar = art::starIcon("starTop", kGold, 110, Color::rgba8(255, 240, 170));
  SpritePtr topNoStar = art::starIcon("NostarTop", Color::rgba8(255, 255, 255, 30), 110,
                                      Color::rgba8(255, 255, 255, 90));
  SpritePtr highlight = art::arcRing("highlight", Color::rgba8(255, 150, 200), 128, 0.12f, 360.0f);
  SpritePtr centreRing =
      art::arcRing("centreRing", Color::rgba8(255, 120, 180, 200), 200, 0.06f, 290.0f);
  SpritePtr spinner = art::arcRing("spinner", Color::white(), 128, 0.14f, 270.0f);
};

// The static is set up on the first call and lives until the program ends, so the row prefabs can
// use it long after the build function has returned. Being const, its pointers cannot be swapped
// by one build under another.
const ListArt& listArt() {
  static const ListArt look;
  return look;
}

// The anchor is the parent's centre, so positions count from there with y upwards. The sprite
// pointer is taken by value and moved on, which leaves the shared set's own copy alone.
SceneObject& imageElement(World& w, const std::string& name, SceneObject& parent, vec2 position,
                          vec2 size, SpritePtr sprite) {
  SceneObject& o = uiElement(w, name, parent, {0.5f, 0.5f}, position, size);
  o.addComponent<engine::Image>(std::move(sprite));
  return o;
}

engine::Text& textElement(World& w, const std::string& name, SceneObject& parent, vec2 position,
                          vec2 size, const std::string& text, int fontSize, Color colour,
                          engine::TextAlignment alignment = engine::TextAlignment::Center,
                          bool bold = true) {
  engine::Text& t = label(w, name, parent, position, size, text, fontSize, bold);
  t.setColor(colour);
  t.alignment = alignment;
  return t;
}

// The image goes on before the button, on the same object. A row's card and disc pass false for
// pressFeedback and so get no BtnClickPlaySound, while the heart and play button do.
engine::Button& imageButton(World& w, const std::string& name, SceneObject& parent, vec2 position,
                            vec2 size, SpritePtr sprite, bool pressFeedback) {
  SceneObject& o = imageElement(w, name, parent, position, size, std::move(sprite));
  auto& b = o.addComponent<engine::Button>();
  if (pressFeedback) o.addComponent<BtnClickPlaySound>();
  return b;
}

// A song row: the card (previews the song), the disc with its spinner (previews), the name or the
// lock text, the best score, the rank stars or the watch-video label, the heart and the play
// button with its highlight as first child. Hidden parts are the free look's defaults.
engine::Prefab songRow() {
  return {
      "ItemSong", [](World& w, SceneObject* parent) -> SceneObject& {
        const ListArt& look = listArt();
        SceneObject& row = w.createObject("ItemSong", parent);
        row.addComponent<engine::UiRect>(vec2(static_cast<float>(ListSongController::kContentWidth),
                                              static_cast<float>(ListSongController::kRowHeight)));
        auto& item = row.addComponent<ItemSong>();

        // Made first, so the card lies behind the parts that follow. At 1000 wide it reaches from
        // -500 to 500 round the row's middle, which bounds the positions used below.
        item.btnBgSong =
            &imageButton(w, "btnBgSong", row, {0, 0}, {1000, 236}, look.cardFree, false);
        item.btnPlayMusic =
            &imageButton(w, "btnPlayMusic", row, {-385, 0}, {190, 190}, look.discFree, false);
        item.btnPlayMusic->object().addComponent<AutoRound>().speed = 120.0f;

        const auto left = engine::TextAlignment::Left;
        // Name, lock text, score caption, stars and video label share the left edge x = -260; here
        // that is -40 - 440 / 2. The name ends at 180, which leaves 20 units before the heart
        // begins at 200.
        item.txtName =
            &textElement(w, "txtName", row, {-40, 52}, {440, 70}, "", 50, Color::white(), left);
        item.txtLock = &textElement(w, "txtLock", row, {-40, 52}, {440, 70}, "LOCKED", 50,
                                    Color::rgba8(170, 165, 195), left);
        // The lock text has the same box as the name, so one of the two has to be off; a new row
        // starts with the name.
        item.txtLock->object().setActive(false);
        textElement(w, "scoreCaption", row, {-215, -8}, {90, 40}, "BEST", 28, kLavender, left,
                    false);
        item.txtScore = &textElement(w, "txtScore", row, {5, -8}, {350, 50}, "0", 40, kGold, left);

        SceneObject& stars = uiElement(w, "groupStar", row, {0.5f, 0.5f}, {-160, -68}, {200, 56});
        // Places the stars at x -70, 0 and 70 in their group; being 56 wide, they have gaps of 14
        // units. The rank list runs left to right and keeps the image components, so a star
        // changes by a swap of its sprite.
        for (int i = 0; i < 3; ++i)
          item.rank.push_back(imageElement(w, "rank" + std::to_string(i), stars,
                                           {-70.0f + 70.0f * static_cast<float>(i), 0.0f}, {56, 56},
                                           look.rowNoStar)
                                  .getComponent<engine::Image>());
        item.groupStar = &stars;

        // Sits on the line of the stars, at the same height and left edge, so the two groups would
        // overlap if both were active.
        SceneObject& video =
            uiElement(w, "txtViewVideo", row, {0.5f, 0.5f}, {-110, -68}, {300, 56});
        imageElement(w, "videoMark", video, {-122, 0}, {56, 56}, look.videoMark);
        textElement(w, "caption", video, {30, 0}, {230, 50}, "WATCH VIDEO", 30, kGold, left);
        video.setActive(false);
        item.txtViewVideo = &video;

        item.btnLike =
            &imageButton(w, "btnLike", row, {250, 0}, {100, 100}, look.heartNoLike, true);
        // Spans 330 to 480 in the row. Its highlight is 190 wide and reaches from 310 to 500,
        // right up to the card's edge, so there is no room to move the button further right.
        item.btnPlayGame =
            &imageButton(w, "btnPlayGame", row, {405, 0}, {150, 150}, look.btnPlay, true);
        imageElement(w, "highlight", item.btnPlayGame->object(), {0, 0}, {190, 190}, look.highlight)
            .setActive(false);
        return row;
      }};
}

// The last row: a button that opens the privacy page (bound by the list controller).
engine::Prefab policyRow() {
  return {
      "Policy", [](World& w, SceneObject* parent) -> SceneObject& {
        SceneObject& row = w.createObject("Policy", parent);
        row.addComponent<engine::UiRect>(
            vec2(static_cast<float>(ListSongController::kContentWidth), kPolicyRowHeight));
        engine::Button& b =
            imageButton(w, "btnPolicy", row, {0, 0}, {520, 90}, listArt().policyButton, true);
        textElement(w, "caption", b.object(), {0, 0}, {500, 80}, "Privacy Policy", 34, kLavender);
        return row;
      }};
}

}  // namespace

void buildListSongScene(World& w) {
  const ListArt& look = listArt();

  SceneObject& canvasObject = screenCanvas(w, Color::rgba8(14, 8, 40), look.background, true);

  // The list scrolls under the header; its content hangs from the top of the view.
  SceneObject& scroll = w.createObject("ScrollView", &canvasObject);
  scroll.addComponent<engine::UiRect>().stretchToParent();
  scroll.addComponent<engine::Image>(look.clear);  // catches drags between the rows
  scroll.addComponent<engine::UiMask>();
  SceneObject& content = uiElement(w, "Content", scroll, {0.5f, 1.0f}, {0, 0},
                                   {static_cast<float>(ListSongController::kContentWidth),
                                    static_cast<float>(ListSongController::kContentExtra)});
  // Anchor and pivot both sit at the top centre, so a taller content grows downwards while its top
  // stays on the view's top edge. The position is set again after the pivot, because the pivot is
  // the point that it places.
  content.getComponent<engine::UiRect>()->setPivot({0.5f, 1.0f});
  content.getComponent<engine::UiRect>()->setAnchoredPosition({0, 0});
  content.addComponent<engine::VerticalLayoutGroup>();
  auto& view = scroll.addComponent<engine::ScrollView>();
  view.content = &content;
  // Made before any row, so the layout group puts it above them. Without it the first songs would
  // start hidden under the header.
  SceneObject& listTop =
      uiElement(w, "ListTop", content, {0.5f, 1.0f}, {0, 0},
                {static_cast<float>(ListSongController::kContentWidth), kListTopHeight});
  // Counted from the child's centre, the caption's middle is 350 + 310 = 660 units below the top
  // and it spans 630 to 690: just under the 620-unit header and still inside the child's 700.
  textElement(w, "caption", listTop, {-250, -310}, {500, 60}, "ALL SONGS", 36, kLavender,
              engine::TextAlignment::Left);

  // The header: the game's name, the selected song's title and rank, the centre play button.
  SceneObject& header = uiElement(w, "Header", canvasObject, {0.5f, 1.0f},
                                  {0, -kHeaderHeight * 0.5f}, {1080, kHeaderHeight});
  // The header's centre is 310 units, half its height, below the screen's top, so its upper edge
  // meets the screen's edge.
  header.addComponent<engine::Image>(look.header);
  uiElement(w, "edge", header, {0.5f, 0.0f}, {0, 2}, {1080, 4})
      .addComponent<engine::Image>(look.headerEdge)
      .setRaycastTarget(false);
  textElement(w, "GameTitle", header, {0, 235}, {600, 70}, "PULSE RUN", 56, kPink);
  engine::Text& title =
      textElement(w, "txtShowNameSong", header, {0, 145}, {1000, 100}, "", 76, Color::white());
  std::array<engine::Image*, 3> topStars{};
  // At x -130, 0 and 130 the 110-wide stars have gaps of 20 units. They all start with the empty
  // look.
  for (int i = 0; i < 3; ++i)
    topStars[static_cast<std::size_t>(i)] =
        imageElement(w, "rankUiTop" + std::to_string(i), header,
                     {-130.0f + 130.0f * static_cast<float>(i), 45.0f}, {110, 110}, look.topNoStar)
            .getComponent<engine::Image>();
  SceneObject& ring = imageElement(w, "centreRing", header, {0, -140}, {300, 300}, look.centreRing);
  ring.getComponent<engine::Image>()->setRaycastTarget(false);
  ring.addComponent<BallonHead>();
  engine::Button& centre =
      imageButton(w, "btnCenter", header, {0, -140}, {230, 230}, look.centrePlay, true);
  SceneObject& quitButton = uiElement(w, "btnQuit", header, {1.0f, 1.0f}, {-75, -75}, {90, 90});
  quitButton.addComponent<engine::Image>(look.quit);
  auto& quit = quitButton.addComponent<QuitGameUI>();
  // The handler captures the component by reference; both belong to the same object, so they go
  // away together.
  quitButton.addComponent<engine::Button>().onClick.add("QuitGame", [&quit] { quit.QuitGame(); });
  quitButton.addComponent<BtnClickPlaySound>();

  // The frame-rate overlay in the top-left corner, on a light plate so its black label reads.
  SceneObject& fpsPlate =
      uiElement(w, "fpsPlate", canvasObject, {0.0f, 1.0f}, {118, -22}, {224, 40});
  // Covers x 6 to 230 and 2 to 42 units below the top, in front of the header. Neither the plate
  // nor its text is a raycast target, so taps there reach what lies behind.
  fpsPlate.addComponent<engine::Image>(look.fpsPlate).setRaycastTarget(false);
  SceneObject& fps = uiElement(w, "FPSShow", fpsPlate, {0.5f, 0.5f}, {0, 0}, {210, 30});
  fps.addComponent<engine::Text>().setRaycastTarget(false);
  fps.addComponent<FPSShow>();

  // The notice for a locked song whose video cannot be shown.
  SceneObject& notice =
      uiElement(w, "panelNotice", canvasObject, {0.5f, 0.0f}, {0, 260}, {860, 120});
  notice.addComponent<engine::Image>(look.plate).setRaycastTarget(false);
  engine::Text& noticeText = textElement(w, "txtNotice", notice, {0, 0}, {820, 100},
                                         ListSongController::kNoVideoNotice, 40, Color::white());
  notice.setActive(false);

  // The loading panel covers everything (and takes every tap) while the run scene comes.
  SceneObject& loading = w.createObject("panelLoadding", &canvasObject);
  loading.addComponent<engine::UiRect>().stretchToParent();
  // This image stays a raycast target, unlike the plates above, and the panel is the canvas's last
  // child; both are needed to block the controls.
  loading.addComponent<engine::Image>(look.shade);
  SceneObject& spinner = imageElement(w, "spinner", loading, {0, 60}, {200, 200}, look.spinner);
  spinner.addComponent<BallUi>().speed = -4.0f;
  textElement(w, "caption", loading, {0, -110}, {800, 80}, "LOADING...", 48, Color::white());
  loading.setActive(false);

  // The controller's constructor has already run when the fields below are set, so it cannot rely
  // on them; they are meant for its later steps.
  auto& list = w.createObject("ListSongController").addComponent<ListSongController>();
  list.content = &content;
  list.itemSong = songRow();
  list.policy = policyRow();
  list.txtShowNameSong = &title;
  list.panelLoadding = &loading;
  list.rankUiTop = topStars;
  list.spBtnPlay = look.btnPlay;
  list.spBtnRewars = look.btnRewards;
  list.spCD = look.discFree;
  list.spCdRewars = look.discVideo;
  list.spHeartLike = look.heartLike;
  list.spHeartNolike = look.heartNoLike;
  list.spBgSongChose = look.cardFree;
  list.spBgSongVideo = look.cardVideo;
  list.star = look.rowStar;
  list.starTop = look.topStar;
  list.NostarTop = look.topNoStar;
  list.panelNotice = &notice;
  list.txtNotice = &noticeText;
  // Bound at the end because the handler needs the controller, which is made after the button.
  centre.onClick.add("btnCenterClick", [&list] { list.btnCenterClick(); });
}

}  // namespace scenes
