#pragma once
// The song list scene (build index 1, "ListSong") is made of these parts, built in this order by
// buildListSongScene, back to front:
//
//   1. screen: camera, canvas with pointer input, background            list_song_scene.cpp
//   2. scrolling list, its content holding the fixed first child        list_song_scene.cpp
//   3. header over the list: title, selected song, rank stars, the
//      centre play button and the exit button                           list_song_header.cpp
//   4. frame-rate overlay                                               list_song_scene.cpp
//   5. "no video" notice                                                list_song_scene.cpp
//   6. the import's progress panel, and the folder browser (ADD)        list_song_import.cpp
//   7. loading panel                                                    list_song_scene.cpp
//   8. list controller, wired to all of these; when the scene starts
//      it builds the song rows from the row templates                   list_song_scene.cpp
//      the row templates: a song row and the privacy row                list_song_rows.cpp
//
// Later parts draw over earlier ones. Every part keeps the names a script or a test looks up;
// docs/menus.md gives the layout. The music player comes from the World's services: the list
// controller previews on it and every press-feedback control clicks on it.

#include <array>
#include <memory>
#include <vector>

#include "art/art.h"
#include "art/palette.h"
#include "engine/prefab.h"
#include "song_list/list_song_controller.h"

namespace engine {
class World;
class SceneObject;
class Image;
class Text;
class Button;
}  // namespace engine
class SoundManager;
class SongImporter;
class SongImportPanel;
class FolderBrowser;

namespace scenes {

using SpritePtr = std::shared_ptr<engine::Sprite>;

// The fixed first child leaves room for the header and a caption; with the privacy row it takes
// the content's 862 units beyond the rows.
inline constexpr float kListTopHeight = 700.0f;
inline constexpr float kPolicyRowHeight = ListSongController::kContentExtra - kListTopHeight;

inline constexpr engine::Color kListLavender = palette::kLavender;
inline constexpr engine::Color kListGold = palette::kGold;
inline constexpr engine::Color kListPink = palette::kAccent;

// The screen's sprites, painted once per process and shared by every build of the scene. Sprites
// are painted at most about their shown size (panels at a quarter) and stretched.
struct ListArt {
  using Color = engine::Color;
  SpritePtr background = engine::Sprite::fromTexture(
      "listBackground", art::gradient("listBackground", palette::kNight, palette::kDusk));
  SpritePtr header = engine::Sprite::fromTexture(
      "header", art::gradient("header", palette::kPanelDeep, palette::kNight));
  SpritePtr headerEdge = art::sprite("headerEdge", Color::rgba8(140, 100, 240, 200), 4, 4);
  // Row cards over a soft drop shadow, corners of 24 on screen.
  SpritePtr cardFree = art::shadowedPanel("cardFree", palette::kPanel.withAlpha(0.94f), 250, 62,
                                          6.5f, palette::kPanelEdge, 1.2f, 3.0f);
  SpritePtr cardVideo = art::shadowedPanel("cardVideo", palette::kVideoPanel.withAlpha(0.94f), 250,
                                           62, 6.5f, kListGold, 1.2f, 3.0f);
  SpritePtr plate =
      art::shadowedPanel("plate", palette::kShade, 215, 30, 12.0f, Color::clear(), 0.0f, 2.0f);
  SpritePtr policyButton = art::roundedRect("policyButton", Color::rgba8(255, 255, 255, 24), 130,
                                            23, 11.0f, kListLavender, 1.0f);
  SpritePtr fpsPlate = art::roundedRect("fpsPlate", Color::rgba8(255, 255, 255, 190), 56, 10, 4.0f);
  SpritePtr shade = art::sprite("shade", palette::kShade, 8, 8);
  SpritePtr clear = art::sprite("clear", Color::clear(), 4, 4);

  SpritePtr playButton =
      art::roundIcon("btnPlay", kListPink, Color::white(), 128, art::IconMark::Play);
  SpritePtr videoPlayButton =
      art::roundIcon("btnRewars", kListGold, palette::kGoldInk, 128, art::IconMark::Video);
  SpritePtr centrePlay =
      art::roundIcon("btnCenter", kListPink, Color::white(), 160, art::IconMark::Play);
  SpritePtr quit = art::roundIcon("btnQuit", Color::rgba8(255, 255, 255, 40), Color::white(), 90,
                                  art::IconMark::Close);
  SpritePtr videoMark =
      art::roundIcon("videoMark", kListGold, palette::kGoldInk, 56, art::IconMark::Video);
  // White-labelled: each free song's row tints it with a colour of its own (discTints).
  SpritePtr discFree = art::vinylDisc("spCD", Color::white(), 160);
  std::vector<Color> discTints = {kListPink,     Color::rgba8(110, 170, 255),
                                  kListGold,     Color::rgba8(80, 200, 190),
                                  kListLavender, Color::rgba8(255, 140, 70)};
  SpritePtr discVideo = art::vinylDisc("spCdRewars", kListGold, 160);
  SpritePtr heartLiked = art::heartIcon("spHeartLike", palette::kLike, 100, true);
  SpritePtr heartUnliked =
      art::heartIcon("spHeartNolike", Color::rgba8(255, 255, 255, 170), 100, false);
  SpritePtr rowStar = art::starIcon("star", kListGold, 56);
  SpritePtr rowNoStar = art::starIcon("noStar", Color::rgba8(255, 255, 255, 45), 56);
  SpritePtr topStar = art::starIcon("starTop", kListGold, 110, palette::kGoldLight);
  SpritePtr topNoStar = art::starIcon("NostarTop", Color::rgba8(255, 255, 255, 30), 110,
                                      Color::rgba8(255, 255, 255, 90));
  SpritePtr highlight = art::arcRing("highlight", palette::kAccentLight, 128, 0.12f, 360.0f);
  SpritePtr centreRing =
      art::arcRing("centreRing", Color::rgba8(255, 120, 180, 200), 200, 0.06f, 290.0f);
  SpritePtr spinner = art::arcRing("spinner", Color::white(), 128, 0.14f, 270.0f);
};

const ListArt& listArt();

// 3. What the header hands to the list controller.
struct ListHeader {
  engine::Text& title;  // txtShowNameSong
  std::array<engine::Image*, 3> topStars;
  engine::Button& centre;
  engine::Button& settings;  // opens the settings panel
  engine::Button& add;       // opens the folder browser: bound by the part that builds it
};
ListHeader buildHeader(engine::World& w, engine::SceneObject& canvas, const ListArt& look,
                       SoundManager* clickPlayer);

// 6. The import of the player's music: the progress panel at the foot of the screen and the
// folder browser over everything but the loading panel, wired to the importer (none: both
// answer with a notice) and to the list controller, whose rows grow as songs are added.
struct SongImportParts {
  SongImportPanel& panel;
  FolderBrowser& browser;
};
SongImportParts buildSongImport(engine::World& w, engine::SceneObject& canvas,
                                SoundManager* clickPlayer, SongImporter* importer);
// Once the list controller is made (8): the parts' ties to it and to the header's ADD button.
void wireSongImport(const SongImportParts& parts, SongImporter* importer, ListSongController& list,
                    engine::Button& addButton);

// The row templates the list controller builds its rows from.
engine::Prefab songRow(SoundManager* clickPlayer);
engine::Prefab policyRow(SoundManager* clickPlayer);

}  // namespace scenes
