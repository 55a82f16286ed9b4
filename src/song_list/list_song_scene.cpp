// The song list scene (build index 1, "ListSong"): what it is made of, in the order it is built,
// and its parts but the header and the row templates. list_song_parts.h lists the parts and their
// files.
#include "song_list/list_song_scene.h"

#include <memory>
#include <string>

#include "art/palette.h"
#include "art/ui_parts.h"
#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/scene_manager.h"
#include "engine/ui_button.h"
#include "engine/ui_image.h"
#include "engine/ui_layout_group.h"
#include "engine/ui_mask.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_text.h"
#include "engine/world.h"
#include "services/admod_controller.h"
#include "song_list/list_song_controller.h"
#include "song_list/list_song_parts.h"
#include "song_list/song_importer.h"
#include "widgets/ball_ui.h"
#include "widgets/fps_show.h"
#include "widgets/settings_panel.h"

namespace scenes {

using engine::Color;
using engine::SceneObject;
using engine::vec2;
using engine::World;

const ListArt& listArt() {
  static const ListArt look;
  return look;
}

namespace {

// The list scrolls under the header; its content hangs from the top of the view and starts with
// the fixed first child, which leaves room for the header and says "ALL SONGS".
SceneObject& buildSongList(World& w, SceneObject& canvas, const ListArt& look) {
  SceneObject& scroll = w.createObject("ScrollView", &canvas);
  scroll.addComponent<engine::UiRect>().stretchToParent();
  scroll.addComponent<engine::Image>(look.clear);  // catches drags between the rows
  scroll.addComponent<engine::UiMask>();
  SceneObject& content = uiElement(w, "Content", scroll, {0.5f, 1.0f}, {0, 0},
                                   {static_cast<float>(ListSongController::kContentWidth),
                                    static_cast<float>(ListSongController::kContentExtra)});
  content.getComponent<engine::UiRect>()->setPivot({0.5f, 1.0f});
  content.getComponent<engine::UiRect>()->setAnchoredPosition({0, 0});
  content.addComponent<engine::VerticalLayoutGroup>();
  scroll.addComponent<engine::ScrollView>().content = &content;
  SceneObject& listTop =
      uiElement(w, "ListTop", content, {0.5f, 1.0f}, {0, 0},
                {static_cast<float>(ListSongController::kContentWidth), kListTopHeight});
  textElement(w, "caption", listTop, {-250, -310}, {500, 60}, "ALL SONGS", 36, kListLavender,
              engine::TextAlignment::Left);
  return content;
}

// In the top-left corner, on a light plate so that its black label reads; hidden when the
// settings say so.
SceneObject& buildFrameRateOverlay(World& w, SceneObject& canvas, const ListArt& look) {
  SceneObject& fpsPlate = uiElement(w, "fpsPlate", canvas, {0.0f, 1.0f}, {118, -22}, {224, 40});
  fpsPlate.addComponent<engine::Image>(look.fpsPlate).setRaycastTarget(false);
  SceneObject& fps = uiElement(w, "FPSShow", fpsPlate, {0.5f, 0.5f}, {0, 0}, {210, 30});
  fps.addComponent<engine::Text>().setRaycastTarget(false);
  fps.addComponent<FPSShow>();
  fpsPlate.setActive(PlayerPrefsController::showFps());
  return fpsPlate;
}

struct ListNotice {
  SceneObject& panel;
  engine::Text& text;
};

// For a locked song whose video cannot be shown.
ListNotice buildNotice(World& w, SceneObject& canvas, const ListArt& look) {
  SceneObject& notice = uiElement(w, "panelNotice", canvas, {0.5f, 0.0f}, {0, 260}, {860, 120});
  notice.addComponent<engine::Image>(look.plate).setRaycastTarget(false);
  engine::Text& noticeText = textElement(w, "txtNotice", notice, {0, 0}, {820, 100},
                                         ListSongController::kNoVideoNotice, 40, Color::white());
  notice.setActive(false);
  return {notice, noticeText};
}

// It covers everything (and takes every tap) while the run scene comes.
SceneObject& buildLoadingPanel(World& w, SceneObject& canvas, const ListArt& look) {
  SceneObject& loading = w.createObject("panelLoadding", &canvas);
  loading.addComponent<engine::UiRect>().stretchToParent();
  loading.addComponent<engine::Image>(look.shade);
  SceneObject& spinner = imageElement(w, "spinner", loading, {0, 60}, {200, 200}, look.spinner);
  spinner.addComponent<BallUi>().speed = -4.0f;
  textElement(w, "caption", loading, {0, -110}, {800, 80}, "LOADING...", 48, Color::white());
  loading.setActive(false);
  return loading;
}

// What the controller is wired to.
struct ListScreen {
  SceneObject& content;
  ListHeader header;
  ListNotice notice;
  SceneObject& loading;
};

// The services the scene uses, which outlive it.
struct ListServices {
  SoundManager* musicPlayer;
  AdmodController* adService;
};

// The controller builds the rows from the templates when the scene starts.
ListSongController& buildController(World& w, const ListScreen& screen, const ListArt& look,
                                    const ListServices& services) {
  auto& list = w.createObject("ListSongController").addComponent<ListSongController>();
  list.musicPlayer = services.musicPlayer;
  list.adService = services.adService;
  list.listContent = &screen.content;
  list.songRowTemplate = songRow(services.musicPlayer);
  list.privacyRowTemplate = policyRow(services.musicPlayer);
  list.selectedTitle = &screen.header.title;
  list.loadingPanel = &screen.loading;
  list.topStars = screen.header.topStars;
  list.looks = {.playSprite = look.playButton,
                .videoPlaySprite = look.videoPlayButton,
                .discSprite = look.discFree,
                .videoDiscSprite = look.discVideo,
                .discTints = look.discTints,
                .likedHeartSprite = look.heartLiked,
                .unlikedHeartSprite = look.heartUnliked,
                .freeCardSprite = look.cardFree,
                .videoCardSprite = look.cardVideo,
                .rowStarSprite = look.rowStar,
                .topStarSprite = look.topStar,
                .topNoStarSprite = look.topNoStar};
  list.noticePanel = &screen.notice.panel;
  list.noticeText = &screen.notice.text;
  screen.header.centre.onClick.add("btnCenterClick", [&list] { list.btnCenterClick(); });
  return list;
}

}  // namespace

void buildListSongScene(World& w) {
  const ListServices services{w.appServices().find<SoundManager>(),
                              w.appServices().find<AdmodController>()};
  SongImporter* importer = w.appServices().find<SongImporter>();
  const ListArt& look = listArt();
  SceneObject& canvas = screenCanvas(w, palette::kNight, look.background, true);
  SceneObject& content = buildSongList(w, canvas, look);
  ListHeader header = buildHeader(w, canvas, look, services.musicPlayer);
  SceneObject& frameRate = buildFrameRateOverlay(w, canvas, look);
  ListNotice notice = buildNotice(w, canvas, look);
  const SongImportParts import = buildSongImport(w, canvas, services.musicPlayer, importer);
  SceneObject& loading = buildLoadingPanel(w, canvas, look);
  ListSongController& list = buildController(w, {content, header, notice, loading}, look, services);
  wireSongImport(import, importer, list, header.add);
  // Last: over everything, and stepping after the list's controller.
  SettingsPanel& settings = buildSettingsPanel(
      w, canvas,
      {.clickPlayer = services.musicPlayer,
       .onCalibrate = [&w] { w.scenes().loadScene(kCalibrationScene); },
       .onFpsCounterChanged = [&frameRate](bool shown) { frameRate.setActive(shown); },
       .onOffsetChanged = {},
       .onClosed = {}});
  list.settingsPanel = &settings;
  header.settings.onClick.add("btnSettingsClick", [&settings] { settings.open(); });
}

}  // namespace scenes
