#pragma once
// The song list: one row per catalogue song in a scrolling list, built from the row template when
// the scene starts, with the song's name, best score, rank stars, liked heart and lock state. A
// tap on a row's disc or card previews the song on the music player; the heart toggles the liked
// flag; the play button starts a run of a free song, or asks for a rewarded video that unlocks a
// locked one. A last row opens the privacy page; the back key quits.
//
// The rows go into the list's content after its fixed first child, one per catalogue song in
// order, then the privacy row; the controller keeps them by catalogue index.
//
// A song that failed the catalogue's checks shows as locked, is never previewed and never starts
// a run, whatever its unlock type.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/colour.h"
#include "engine/component.h"
#include "engine/prefab.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

struct Song;
class ItemSong;
class SoundManager;
class AdmodController;
class SettingsPanel;
struct SongPlays;

class ListSongController : public engine::Component {
 public:
  // A row is 265 units high; the fixed first child, the privacy row and the margins take 862.
  static constexpr int kContentWidth = 1136;
  static constexpr int kRowHeight = 265;
  static constexpr int kContentExtra = 862;
  static constexpr float kNoticeSeconds = 2.0f;
  static constexpr const char* kNoVideoNotice = "No video available right now";

  using SpritePtr = std::shared_ptr<engine::Sprite>;
  // The rows' and the header's looks.
  struct Looks {
    SpritePtr playSprite, videoPlaySprite;  // a row's play button: free song, locked song
    SpritePtr discSprite, videoDiscSprite;  // a row's disc
    // The labels' colours for the free songs' discs, song by song in turn (a white-labelled
    // discSprite takes them); none leaves the disc as painted. A video song's disc keeps its own
    // colours.
    std::vector<engine::Color> discTints;
    SpritePtr likedHeartSprite, unlikedHeartSprite;
    SpritePtr freeCardSprite, videoCardSprite;
    SpritePtr rowStarSprite;                   // an earned star on a row
    SpritePtr topStarSprite, topNoStarSprite;  // an earned and a missing star at the top
  };

  // Set by the scene's builder before the scene starts.
  SoundManager* musicPlayer = nullptr;   // holds the catalogue, plays the previews
  AdmodController* adService = nullptr;  // none: no video is ever available
  engine::SceneObject* listContent = nullptr;
  engine::Prefab songRowTemplate;     // carries an ItemSong
  engine::Prefab privacyRowTemplate;  // carries a button
  engine::Text* selectedTitle = nullptr;
  engine::SceneObject* loadingPanel = nullptr;
  std::array<engine::Image*, 3> topStars{};
  Looks looks;
  // Shown for a while when a locked song's video cannot be shown; its text goes to noticeText.
  engine::SceneObject* noticePanel = nullptr;
  engine::Text* noticeText = nullptr;
  SettingsPanel* settingsPanel = nullptr;  // open: the back key is its own
  // Whether the folder browser covers the list (none: there is no browser).
  std::function<bool()> folderBrowserOpen;
  // The privacy page; when empty, the one in the ad service's deployment settings. Only an
  // http(s) address is ever opened.
  std::string privacyUrl;

  void loadSong();
  // Rows for the songs appended to the catalogue since the rows were built (an import), before
  // the privacy row; the rows already built, and the scroll position, stay as they are.
  void addNewSongRows();
  // Shown for a while at the foot of the screen.
  void showNotice(const std::string& text);
  // Row handlers.
  void btnPlayMusicClick(ItemSong& item);
  void btnLikeClick(ItemSong& item);
  void btnPlayClick(ItemSong& item);
  // Opens the beat-map screen on the row's song (one the player imported).
  void btnEditBeatsClick(ItemSong& item);
  // The centre play button: a run of the song stored as the one to play.
  void btnCenterClick();
  void playGame();
  // The reward unlocks the song the video was asked for; the selection stays as it is.
  void OnCompleteVideoAds();
  void onCompleteFailed();
  // Stores the song as free and gives its row the free look; the song is not started.
  void activeSong(int songIndex);
  void PrivatePolicy();

  // The row of catalogue song `song`, or nullptr when it has none.
  ItemSong* row(int song) const;
  // The selected song's catalogue index: 0 until the first preview, like or play tap.
  int selectedSong() const { return selectedSong_; }
  // The song whose row spins and shows its highlight; -1 before the first preview.
  int spinningSong() const { return spinningSong_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  engine::Routine delayPlayMusic();
  engine::Routine delayLoadScene();
  void removeBuiltRows();
  void buildRow(int songIndex);
  void sizeContent();
  void setUpRow(ItemSong& item, bool bind);
  void bindRow(ItemSong& item);
  void showCover(ItemSong& item, const Song& record);
  void resetRow(ItemSong& row);
  void showTopStars(int songIndex);
  const Song* song(int index) const;
  int songCount() const;
  // The rows the list shows: a song removed while the game runs has none.
  int shownRowCount() const;
  // Previews the next (1) or previous (-1) song that can play, from the one previewing.
  void selectNeighbour(int direction);
  // The row's best and plays, from the history of finished runs.
  SongPlays playsOf(int songIndex, const Song* record) const;

  std::vector<ItemSong*> rows_;  // by catalogue index; none for a template without an ItemSong
  std::vector<engine::SceneObject*> builtRows_;  // every row this list made, the privacy row too
  engine::SceneObject* privacyRow_ = nullptr;
  int selectedSong_ = 0;
  int spinningSong_ = -1;
  int songAwaitingVideo_ = -1;            // the locked song the last video was asked for
  engine::RoutineHandle delayedPreview_;  // the preview of the stored song, due 0.3 s in
};
