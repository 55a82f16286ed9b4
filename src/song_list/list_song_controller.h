#pragma once
// The song list: one row per catalogue song in a scrolling list, built from the row template when
// the scene starts, with the song's name, best score, rank stars, liked heart and lock state. A
// tap on a row's disc or background previews the song on the music player; the heart toggles the
// liked flag; the play button starts a run of a free song, or asks for a rewarded video that
// unlocks a locked one. A last row opens the privacy page; the back key quits.
//
// Layout of `content`, which every lookup by child index relies on: child 0 is a fixed first
// child that stays, child k (1 to n) is the row of catalogue song k - 1, child n + 1 the privacy
// row.
//
// A song that failed the catalogue's checks shows as locked, is never previewed and never starts
// a run, whatever its unlock type.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/prefab.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

struct Song;
class ItemSong;

class ListSongController : public engine::Component {
 public:
  // A row is 265 units high; the fixed first child, the privacy row and the margins take 862.
  static constexpr int kContentWidth = 1136;
  static constexpr int kRowHeight = 265;
  static constexpr int kContentExtra = 862;
  static constexpr float kNoticeSeconds = 2.0f;
  static constexpr const char* kNoVideoNotice = "No video available right now";

  engine::SceneObject* content = nullptr;
  engine::Prefab itemSong;
  engine::Prefab policy;
  engine::Text* txtShowNameSong = nullptr;
  engine::SceneObject* panelLoadding = nullptr;
  std::array<engine::Image*, 3> rankUiTop{};
  std::shared_ptr<engine::Sprite> spBtnPlay, spBtnRewars;
  std::shared_ptr<engine::Sprite> spCD, spCdRewars;
  // The labels' colours for the free songs' discs, song by song in turn (a white-labelled spCD
  // takes them); none leaves the disc as painted. A video song's disc keeps its own colours.
  std::vector<engine::Color> discTints;
  std::shared_ptr<engine::Sprite> spHeartLike, spHeartNolike;
  std::shared_ptr<engine::Sprite> spBgSongChose, spBgSongVideo;
  std::shared_ptr<engine::Sprite> star;
  std::shared_ptr<engine::Sprite> starTop, NostarTop;
  int indexOldRound = 0;
  int idSongPlay = 0;

  // The privacy page; when empty, the one in the ad service's deployment settings. Only an
  // http(s) address is ever opened.
  std::string privacyUrl;
  // Shown for a while when a locked song's video cannot be shown; its text goes to txtNotice.
  engine::SceneObject* panelNotice = nullptr;
  engine::Text* txtNotice = nullptr;

  void loadSong();
  // Row handlers.
  void btnPlayMusicClick(ItemSong& item);
  void btnLikeClick(ItemSong& item);
  void btnPlayClick(ItemSong& item);
  // The centre play button: a run of the song stored as the one to play.
  void btnCenterClick();
  void playGame();
  // The reward unlocks the song the video was asked for; the selection stays as it is.
  void OnCompleteVideoAds();
  void onCompleteFailed();
  // Stores the song as free and gives its row the free look; the song is not started.
  void activeSong(int songIndex);
  void PrivatePolicy();

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  engine::Routine delayPlayMusic();
  engine::Routine delayLoadScene();
  void setUpRow(ItemSong& item, bool bind);
  void bindRow(ItemSong& item);
  ItemSong* rowAt(int childIndex) const;
  void resetRow(ItemSong& row);
  void showTopStars(int songIndex);
  void showNotice(const std::string& text);
  const Song* song(int index) const;
  int songCount() const;

  int songForVideo_ = -1;                 // the locked song the last video was asked for
  engine::RoutineHandle pendingPreview_;  // the preview of the stored song, due 0.3 s in
};
