// The song list scene: the import of the player's music. The progress panel at the foot of the
// screen, over the list, and the folder browser (ADD) that covers the whole screen when open.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "art/palette.h"
#include "art/ui_parts.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_mask.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "song_list/folder_browser.h"
#include "song_list/list_song_controller.h"
#include "song_list/list_song_parts.h"
#include "song_list/song_import_panel.h"
#include "song_list/song_importer.h"
#include "widgets/buttons.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::vec2;
using engine::World;

namespace {

// How far (u, v) lies outside a box of half-size (halfU, halfV) round (centreU, centreV) with
// corners of `radius`; negative inside.
float outsideRoundedBox(float u, float v, float centreU, float centreV, float halfU, float halfV,
                        float radius) {
  // Shrinks the box by the radius, measures the distance to what is left and takes the radius off
  // again, which rounds the corners. For the folder's body (centre 0.5, 0.44, half-size 0.42, 0.3,
  // radius 0.08) the point (0.95, 0.44) gives du = 0.11 and dv = 0, so 0.03: just outside. Deep
  // inside, the result stays at -radius and is no measure of depth.
  const float du = std::max(std::fabs(u - centreU) - halfU + radius, 0.0f);
  const float dv = std::max(std::fabs(v - centreV) - halfV + radius, 0.0f);
  return std::sqrt(du * du + dv * dv) - radius;
}

// Projects the point onto the line and clamps t to the segment, so points past an end measure to
// that end and strokes drawn with it get round caps. The ends must differ: equal ones divide zero
// by zero.
float distanceToSegment(vec2 point, vec2 from, vec2 to) {
  const vec2 along = to - from;
  const float t = std::clamp(glm::dot(point - from, along) / glm::dot(along, along), 0.0f, 1.0f);
  return glm::length(point - (from + along * t));
}

// The initialisers run when browseArt() makes its one object. The painted icons take u and v as
// fractions of the sprite and return a colour for each point.
struct BrowseArt {
  SpritePtr background = engine::Sprite::fromTexture(
      "browseBackground", art::gradient("browseBackground", palette::kNight, palette::kPanelDeep));
  SpritePtr clear = art::sprite("browseClear", Color::clear(), 4, 4);
  // Painted at a quarter of the card's width and stretched, so 250 becomes 1000 and the corner
  // radius of 6 shows as 24. Changing the painted size alone changes how thick corners and edges
  // look.
  SpritePtr row = art::shadowedPanel("browseRow", palette::kPanel.withAlpha(0.94f), 250, 36, 6.0f,
                                     palette::kPanelEdge, 1.0f, 2.0f);
  SpritePtr focus =
      art::roundedRect("browseFocus", Color::clear(), 252, 38, 8.0f, palette::kAccentLight, 2.0f);
  SpritePtr importFocus =
      art::roundedRect("importFocus", Color::clear(), 150, 42, 20.0f, palette::kAccentLight, 2.0f);
  // This face and BACK's are painted at half their shown size: 280 by 75 is stretched to 560 by
  // 150.
  SpritePtr importButton = art::buttonFace("btnImport", palette::kAccent, 280, 75);
  SpritePtr backButton = art::roundedRect("btnBrowseBack", Color::rgba8(255, 255, 255, 24), 170, 70,
                                          24.0f, palette::kLavender, 2.0f);
  SpritePtr panel = art::shadowedPanel("importPanel", palette::kPanelDeep.withAlpha(0.97f), 250, 58,
                                       6.5f, palette::kPanelEdge, 1.2f, 3.0f);
  SpritePtr barTrack = art::roundedRect("importBarTrack", Color::rgba8(255, 255, 255, 50), 220, 6,
                                        3.0f, Color::rgba8(255, 255, 255, 70), 0.6f);
  SpritePtr barFill = art::roundedRect("importBarFill", palette::kAccent, 220, 6, 3.0f);

  // The body is tested before the tab because they overlap between v = 0.68 and 0.74; there the
  // body's gradient wins and no seam of the tab shows through.
  SpritePtr folderIcon = art::painted("browseFolder", 90, 90, [](float u, float v) {
    const bool tab = outsideRoundedBox(u, v, 0.28f, 0.76f, 0.2f, 0.08f, 0.05f) < 0.0f;
    const bool body = outsideRoundedBox(u, v, 0.5f, 0.44f, 0.42f, 0.3f, 0.08f) < 0.0f;
    if (body) return engine::lerp(palette::kGold, palette::kGoldLight, v);
    return tab ? palette::kGold : Color::clear();
  });
  SpritePtr fileIcon = art::painted("browseFile", 90, 90, [](float u, float v) {
    const vec2 p(u, v);
    const bool head = glm::length(p - vec2(0.36f, 0.26f)) < 0.16f;
    const bool stem = u > 0.44f && u < 0.52f && v > 0.26f && v < 0.86f;
    const bool flag = distanceToSegment(p, vec2(0.48f, 0.82f), vec2(0.76f, 0.62f)) < 0.06f;
    return head || stem || flag ? palette::kLavender : Color::clear();
  });
  // The head's half-width shrinks from about 0.32 at v = 0.48 to nothing at 0.86. The stem runs on
  // to 0.5, a little into the head, so no gap opens between them.
  SpritePtr upIcon = art::painted("browseUp", 90, 90, [](float u, float v) {
    const bool head = v > 0.48f && v < 0.86f && std::fabs(u - 0.5f) < (0.86f - v) * 0.85f;
    const bool stem = std::fabs(u - 0.5f) < 0.09f && v > 0.14f && v <= 0.5f;
    return head || stem ? palette::kTextSoft : Color::clear();
  });
  // Whatever lies outside the rounded box is cleared first. The tick's two strokes share the point
  // (0.44, 0.34), where their round ends make the joint.
  SpritePtr picked = art::painted("browsePicked", 100, 100, [](float u, float v) {
    if (outsideRoundedBox(u, v, 0.5f, 0.5f, 0.42f, 0.42f, 0.14f) > 0.0f) return Color::clear();
    const vec2 p(u, v);
    const bool tick = distanceToSegment(p, vec2(0.27f, 0.52f), vec2(0.44f, 0.34f)) < 0.065f ||
                      distanceToSegment(p, vec2(0.44f, 0.34f), vec2(0.75f, 0.69f)) < 0.065f;
    return tick ? Color::white() : palette::kAccent;
  });
  SpritePtr notPicked = art::roundedRect("browseNotPicked", Color::rgba8(255, 255, 255, 20), 100,
                                         100, 14.0f, palette::kLavender, 5.0f);
};

// Painted on the first call and kept until the process ends, so rebuilding the scene reuses the
// same sprites.
const BrowseArt& browseArt() {
  static const BrowseArt look;
  return look;
}

constexpr float kListWidth = 1000.0f;
constexpr float kListHeight = 1300.0f;
// A partly scrolled list can show two rows more than fit whole, one cut at each edge; the third is
// spare. A row height of 160, for example, would give 8 + 3 = 11.
constexpr int kPoolRows = static_cast<int>(kListHeight / FolderBrowser::kRowHeight) + 3;

// Every slot starts at the same place, the content's top centre; the slot number only goes into
// the object's name.
FolderBrowser::Row buildBrowseRow(World& w, SceneObject& content, const BrowseArt& look, int slot) {
  FolderBrowser::Row row;
  row.object = &uiElement(w, "browseRow" + std::to_string(slot), content, {0.5f, 1.0f}, {0, 0},
                          {kListWidth, FolderBrowser::kRowHeight});
  row.card = &imageButton(w, "card", *row.object, {0, 0}, {kListWidth, 140}, look.row);
  // Four units larger than the card on each side, so the outline frames it; hidden from the start.
  row.focus =
      &picture(w, "focus", *row.object, {0.5f, 0.5f}, {0, 0}, {kListWidth + 8, 148}, look.focus);
  row.focus->setActive(false);
  row.icon = picture(w, "icon", *row.object, {0.5f, 0.5f}, {-430, 0}, {90, 90}, look.fileIcon)
                 .getComponent<engine::Image>();
  // The columns must not overlap: the icon ends at -385, the name runs from -370 to 330 and the
  // pick box starts at 377, inside a card that ends at 500.
  row.name = &textElement(w, "name", *row.object, {-20, 0}, {700, 80}, "", 40, Color::white(),
                          engine::TextAlignment::Left, false);
  // Made after the card, so it lies over the card's button.
  row.pick = &imageButton(w, "pick", *row.object, {425, 0}, {96, 96}, look.notPicked);
  row.pickImage = row.pick->object().getComponent<engine::Image>();
  return row;
}

// Over the whole screen: the folder on show, its list, BACK and IMPORT.
FolderBrowser& buildFolderBrowser(World& w, SceneObject& canvas, SoundManager* clickPlayer) {
  const BrowseArt& look = browseArt();
  // The component sits on an object of its own, outside the overlay, so hiding the overlay does
  // not switch the component off.
  auto& browser = w.createObject("FolderBrowser").addComponent<FolderBrowser>();
  SceneObject& overlay = w.createObject("panelBrowse", &canvas);
  overlay.addComponent<engine::UiRect>().stretchToParent();
  overlay.addComponent<engine::Image>(look.background);  // nothing beneath is touched
  browser.overlay = &overlay;
  textElement(w, "txtBrowseTitle", overlay, {0, 840}, {900, 90}, "ADD MUSIC", 64, Color::white());
  browser.folderText = &textElement(w, "txtBrowseFolder", overlay, {0, 765}, {980, 56}, "", 34,
                                    palette::kLavender, engine::TextAlignment::Center, false);

  // Twenty units wider than the rows, so the mask does not cut the focus frame, which is 1008
  // wide.
  SceneObject& viewport =
      uiElement(w, "browseList", overlay, {0.5f, 0.5f}, {0, 40}, {kListWidth + 20, kListHeight});
  viewport.addComponent<engine::Image>(look.clear);  // catches drags between the rows
  viewport.addComponent<engine::UiMask>();
  SceneObject& content = uiElement(w, "browseContent", viewport, {0.5f, 1.0f}, {0, 0},
                                   {kListWidth, FolderBrowser::kRowHeight});
  // With the pivot on the top edge, a change of height grows the content downwards and the first
  // row stays put. The position is set after the pivot so that (0, 0) refers to that edge.
  content.getComponent<engine::UiRect>()->setPivot({0.5f, 1.0f});
  content.getComponent<engine::UiRect>()->setAnchoredPosition({0, 0});
  auto& scroll = viewport.addComponent<engine::ScrollView>();
  scroll.content = &content;
  scroll.wheelStep = FolderBrowser::kRowHeight;
  browser.scroll = &scroll;
  browser.viewport = &viewport;
  browser.content = &content;
  // The number of row objects is fixed here, however many entries a folder has.
  for (int slot = 0; slot < kPoolRows; ++slot)
    browser.pool.push_back(buildBrowseRow(w, content, look, slot));
  browser.emptyText = &textElement(w, "txtBrowseEmpty", overlay, {0, 400}, {900, 80},
                                   "No music or folders here", 40, palette::kTextDim);

  // The handler refers to the component itself, not to a local of this function, so it stays valid
  // for as long as the browser exists.
  buttonWithCaption(w, clickPlayer, "btnBrowseBack", overlay, {0.5f, 0.5f}, {-300, -800},
                    {340, 140}, look.backButton, "BACK", 44, "btnBrowseBackClick",
                    [&browser] { browser.close(); });
  CaptionedButton import =
      buttonWithCaption(w, clickPlayer, "btnImport", overlay, {0.5f, 0.5f}, {180, -800}, {560, 150},
                        look.importButton, "IMPORT ALL", 50, "btnImportClick",
                        [&browser] { browser.importPicked(); });
  browser.importCaption = &import.caption;
  browser.importFocus =
      &picture(w, "importFocus", overlay, {0.5f, 0.5f}, {180, -800}, {600, 170}, look.importFocus);
  // Designated initialisers must follow the order in which the struct declares its members.
  browser.looks = {.folderIcon = look.folderIcon,
                   .fileIcon = look.fileIcon,
                   .upIcon = look.upIcon,
                   .picked = look.picked,
                   .notPicked = look.notPicked};
  return browser;
}

// At the foot of the screen: the heading, the song being analysed (or the summary) and a bar.
SongImportPanel& buildImportPanel(World& w, SceneObject& canvas) {
  const BrowseArt& look = browseArt();
  auto& importPanel = w.createObject("SongImportPanel").addComponent<SongImportPanel>();
  // Anchored to the bottom edge by its centre: 232 high at 170, it covers 54 to 286 units above
  // the foot of the screen.
  SceneObject& panel = uiElement(w, "panelImport", canvas, {0.5f, 0.0f}, {0, 170}, {1000, 232});
  panel.addComponent<engine::Image>(look.panel);
  // The button is on the panel itself, so the whole panel can be tapped; no handler is added here.
  importPanel.dismiss = &panel.addComponent<engine::Button>();
  importPanel.panel = &panel;
  importPanel.heading =
      &textElement(w, "txtImportHeading", panel, {0, 52}, {900, 60}, "", 42, Color::white());
  importPanel.detail = &textElement(w, "txtImportDetail", panel, {0, -8}, {900, 64}, "", 30,
                                    palette::kTextSoft, engine::TextAlignment::Center, false);
  SceneObject& track =
      picture(w, "importBarTrack", panel, {0.5f, 0.5f}, {0, -70}, {880, 24}, look.barTrack);
  engine::Image* fill =
      picture(w, "importBar", track, {0.5f, 0.5f}, {0, 0}, {880, 24}, look.barFill)
          .getComponent<engine::Image>();
  // A filled image is cropped, not squeezed: an amount of 0.25 shows the left or right 220 of its
  // 880 units with the rounded end intact. It starts at zero, leaving just the track.
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->setFillAmount(0.0f);
  importPanel.bar = fill;
  return importPanel;
}

}  // namespace

SongImportParts buildSongImport(World& w, SceneObject& canvas, SoundManager* clickPlayer,
                                SongImporter* importer) {
  // The panel is built before the browser because later children of the canvas draw on top, and
  // the open browser has to cover it.
  SongImportPanel& panel = buildImportPanel(w, canvas);
  panel.importer = importer;
  FolderBrowser& browser = buildFolderBrowser(w, canvas, clickPlayer);
  browser.importPanel = &panel;
  return {panel, browser};
}

void wireSongImport(const SongImportParts& parts, SongImporter* importer, ListSongController& list,
                    engine::Button& addButton) {
  // The list controller is made after these parts, so its pointer can only be filled in now.
  parts.panel.list = &list;
  // The handlers below copy this pointer and never hold on to `parts`, which may be gone by the
  // time they run.
  FolderBrowser* browser = &parts.browser;
  list.folderBrowserOpen = [browser] { return browser->tookTheKeys(); };
  // The start folder is asked for at each tap, not once here. The list is captured by reference
  // and must outlive the button's handler.
  addButton.onClick.add("btnAddClick", [browser, importer, &list] {
    if (importer)
      browser->open(importer->startFolder());
    else
      list.showNotice(SongImportPanel::kNoImportNotice);
  });
}

}  // namespace scenes
