#pragma once
// The ADD screen: an overlay over the song list that browses folders for music to import. It
// opens in the player's music folder and lists the folders and audio files there (a first row
// leads up to the parent folder). A tap on a folder walks into it, on a file picks it or lets it
// go; the box at a row's end picks a whole folder. IMPORT hands what is picked to the song
// list's import, or the folder on show when nothing is; BACK closes the screen.
//
// Keys and a gamepad: up and down (the d-pad) move the focus through the rows and on to IMPORT,
// Enter (A) does what a tap on the focused row would, Backspace (Y) goes up a folder, Escape (B)
// closes (the game holds a key for one frame a press, so each frame held is a press). The rows are
// a small pool placed over the part of the list in view, so a folder of thousands of entries costs
// no more than one of ten.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/sprite.h"
#include "song_list/folder_listing.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class ScrollView;
class Text;
class UiRect;
}  // namespace engine
class SongImportPanel;

class FolderBrowser : public engine::Component {
 public:
  static constexpr float kRowHeight = 150.0f;
  static constexpr int kNameLetters = 31;
  static constexpr int kPathLetters = 44;

  // One row of the pool, made by the scene's builder.
  struct Row {
    engine::SceneObject* object = nullptr;
    engine::Button* card = nullptr;  // a tap walks into a folder, picks a file
    engine::Image* icon = nullptr;   // folder, file or up
    engine::Text* name = nullptr;
    engine::Button* pick = nullptr;  // the box at its end
    engine::Image* pickImage = nullptr;
    engine::SceneObject* focus = nullptr;  // the keys' focus ring
    int entry = -1;                        // the row of the list it shows; -1: none
  };
  struct Looks {
    std::shared_ptr<engine::Sprite> folderIcon, fileIcon, upIcon, picked, notPicked;
  };

  // Set by the scene's builder.
  SongImportPanel* importPanel = nullptr;
  engine::SceneObject* overlay = nullptr;
  engine::Text* folderText = nullptr;  // the folder on show
  engine::Text* emptyText = nullptr;   // when it lists nothing
  engine::ScrollView* scroll = nullptr;
  engine::SceneObject* viewport = nullptr;
  engine::SceneObject* content = nullptr;  // holds the pool; as high as the whole list
  std::vector<Row> pool;
  engine::Text* importCaption = nullptr;
  engine::SceneObject* importFocus = nullptr;
  Looks looks;

  // Opens the screen in `folder` (the player's music folder, given by the importer).
  void open(const std::filesystem::path& folder);
  void close();
  bool isOpen() const { return open_; }
  // Open, or closed by the back key in this frame: the key was the browser's either way, and
  // the song list must not take it as its own (to quit).
  bool tookTheKeys() const;

  void enter(const std::filesystem::path& folder);
  void goUp();
  // What a tap on row `index` of the list does: walks into a folder (or up), picks a file.
  void activate(int index);
  void togglePick(int index);
  // Imports what is picked, or the whole folder on show when nothing is, and closes.
  void importPicked();

  const std::filesystem::path& folder() const { return listing_.folder; }
  // The list's rows: the way up (when there is one) and then the folder's entries.
  int rowCount() const;
  // The focus of the keys: a row, or rowCount() for IMPORT.
  int focus() const { return focus_; }
  const std::set<std::filesystem::path>& picked() const { return picked_; }
  // The entry of list row `index`; nullptr for the way up or past the end.
  const FolderEntry* entryAt(int index) const;

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  bool hasWayUp() const;
  void readKeys();
  void moveFocus(int step);
  void scrollToFocus();
  void placeRows();
  void showRow(Row& row, int index);
  void showImportCaption();

  bool open_ = false;
  FolderListing listing_;
  std::set<std::filesystem::path> picked_;
  int focus_ = 0;
  std::int64_t closedOnFrame_ = -1;
};
