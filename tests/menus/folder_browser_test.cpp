// The ADD screen stepped headless over a folder made for each test: what a folder lists, walking
// in and up and picking by keys as a keyboard or gamepad player does, IMPORT handing the picks
// (or the folder on show) to the import, the back key closing it without quitting the game, a
// tap on a row, and a folder of thousands of entries shown by a few pooled rows.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_text.h"
#include "game/scene_indices.h"
#include "menu_fixture.h"
#include "song_list/folder_browser.h"
#include "song_list/folder_listing.h"
#include "song_list/short_text.h"
#include "song_list/song_import_panel.h"
#include "stand_in_importer.h"

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;
using Strings = std::vector<std::string>;

// A folder on disk that belongs to one test and is deleted with this object. It has to be made
// while a test is running, because its name comes from that test.
class TempFolder {
 public:
  TempFolder() {
    root_ =
        fs::temp_directory_path() /
        ("pulserun-browse-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an interrupted run left under the same name, so that the listings hold just
    // what the test creates.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~TempFolder() { fs::remove_all(root_); }
  const fs::path& path() const { return root_; }
  // Makes the parent folders as needed. The content is a single letter, which is enough because
  // the listing picks out audio by file name and does not open the file.
  void file(const fs::path& relative) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << "x";
  }
  void folder(const fs::path& relative) { fs::create_directories(root_ / relative); }

 private:
  fs::path root_;
};

// Folders get a trailing slash, so one comparison checks the order, the names and the kind of each
// entry.
Strings namesOf(const FolderListing& listing) {
  Strings names;
  for (const FolderEntry& entry : listing.entries)
    names.push_back(entry.name + (entry.folder ? "/" : ""));
  return names;
}

// Letter case matters neither for the extension nor for the order: song.MP3 and c.Flac are listed,
// and a.wav comes before B-side.opus, which plain byte order would put first. The leading dot
// hides .hidden.ogg although its extension is an audio one, and the folder .cache likewise.
TEST(FolderListingTest, ListsFoldersFirstThenAudioByNameLeavingOutHiddenAndOtherFiles) {
  TempFolder music;
  for (const char* file : {"song.MP3", "B-side.opus", "readme.txt", "cover.jpg", "a.wav",
                           "take.oga", "c.Flac", "d.ogg", ".hidden.ogg", "noextension"})
    music.file(file);
  for (const char* folder : {"zeta", "Album", ".cache"}) music.folder(folder);
  const FolderListing listing = listFolder(music.path());
  EXPECT_TRUE(listing.error.empty());
  EXPECT_EQ(namesOf(listing), (Strings{"Album/", "zeta/", "a.wav", "B-side.opus", "c.Flac", "d.ogg",
                                       "song.MP3", "take.oga"}));

  // A folder that cannot be opened gives an empty list and an error text rather than an exception.
  const FolderListing missing = listFolder(music.path() / "gone");
  EXPECT_TRUE(missing.entries.empty());
  EXPECT_NE(missing.error.find("cannot open the folder"), std::string::npos) << missing.error;
}

TEST(ShortTextTest, CutsLongTextsAtWholeLettersAndMarksTheCut) {
  struct Case {
    std::string text;
    int letters;
    std::string kept, keptFromEnd;
  };
  // The limit includes the ellipsis: with 8 letters, seven of the name are kept and the mark is
  // the eighth. A text of exactly the limit stays whole.
  const Case cases[] = {
      {"Short", 10, "Short", "Short"},
      {"Exactly10!", 10, "Exactly10!", "Exactly10!"},
      {"A much longer name", 8, "A much \u2026", "\u2026er name"},
      // Two-byte and four-byte letters count as one each and are never split.
      {"\u00e9t\u00e9 \u00e0 Paris", 5, "\u00e9t\u00e9 \u2026", "\u2026aris"},
      {"\U0001F3B5\U0001F3B6\U0001F3B7", 2, "\U0001F3B5\u2026", "\u2026\U0001F3B7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ellipsized(c.text, c.letters), c.kept) << c.text;
    EXPECT_EQ(ellipsizedFront(c.text, c.letters), c.keptFromEnd) << c.text;
  }
}

class FolderBrowserTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The start folder and the importer are in place before the scene loads, so the scene's
    // objects can find them from their first frame on.
    importer.start = music.path();
    world.appServices().provide<SongImporter>(importer);
    loadScene(scenes::kListSongScene);
    browser = world.findByName("FolderBrowser")->getComponent<FolderBrowser>();
    seconds(0.5);
  }
  // One frame down and one frame up, so that repeated calls count as separate presses and not as a
  // key held down.
  void press(engine::Key key) {
    world.input().setKey(key, true);
    frames(1);
    world.input().setKey(key, false);
    frames(1);
  }
  void press(engine::Key key, int times) {
    for (int i = 0; i < times; ++i) press(key);
  }
  std::string focusedName() {
    // The focus runs over the rows from 0, and the position after the last row is the IMPORT
    // button. Row 0 is the way up and has no entry, so entryAt gives null for it.
    if (browser->focus() >= browser->rowCount()) return "IMPORT";
    const FolderEntry* entry = browser->entryAt(browser->focus());
    return entry ? entry->name : "up";
  }
  // The way up's name, of a folder that may be long.
  static std::string upTo(const fs::path& folder) {
    // Shortened to the same length as a row's name, because the temporary folder's name contains
    // the test's name and may not fit.
    return ellipsized("Up to " + folder.filename().string(), FolderBrowser::kNameLetters);
  }
  // The names on the pooled rows in view, top to bottom.
  Strings rowsShown() {
    // Pooled rows are reused while scrolling, so their order in the pool says nothing about their
    // place in the list. Sorting by entry number restores the order on screen, and inactive rows
    // are left out.
    std::vector<std::pair<int, std::string>> shown;
    for (const FolderBrowser::Row& row : browser->pool)
      if (row.object->activeSelf()) shown.push_back({row.entry, row.name->text});
    std::sort(shown.begin(), shown.end());
    Strings names;
    for (const auto& [entry, name] : shown) names.push_back(name);
    return names;
  }

  // Declared first, so the folder on disk is removed after the other members are gone.
  TempFolder music;
  // `data` is dereferenced while the fixture is being constructed, so the base class must have
  // created it in its constructor; its SetUp would be too late.
  StandInImporter importer{*data};
  FolderBrowser* browser = nullptr;
};

// The rows in the start folder are the way up, Album, Zeta, song.mp3 and x.wav, numbered 0 to 4,
// and IMPORT is focus position 5. The key presses below depend on this order.
TEST_F(FolderBrowserTest, KeysWalkIntoAFolderAndUpPickFilesInBothAndImportThem) {
  for (const char* file : {"Album/a.ogg", "Album/b.flac", "Album/notes.txt", "song.mp3", "x.wav"})
    music.file(file);
  music.folder("Zeta");
  tap("btnAddClick");
  ASSERT_TRUE(browser->isOpen());
  EXPECT_EQ(browser->folder(), music.path());
  EXPECT_EQ(world.findByName("txtBrowseFolder")->getComponent<engine::Text>()->text,
            ellipsizedFront(music.path().string(), FolderBrowser::kPathLetters));
  EXPECT_EQ(focusedName(), "up");

  press(engine::Key::Down);
  EXPECT_EQ(focusedName(), "Album");
  press(engine::Key::Enter);
  EXPECT_EQ(browser->folder(), music.path() / "Album");
  EXPECT_EQ(rowsShown(), (Strings{upTo(music.path()), "a.ogg", "b.flac"}));
  // Walking in put the focus back on the way up, so one step down reaches a.ogg.
  press(engine::Key::Down);
  press(engine::Key::Enter);  // picks a.ogg
  press(engine::Key::Backspace);
  EXPECT_EQ(browser->folder(), music.path());
  EXPECT_EQ(focusedName(), "Album");  // where the player came from

  // From Album at row 1, two steps lead over Zeta to song.mp3 at row 3.
  press(engine::Key::Down, 2);  // past Zeta
  EXPECT_EQ(focusedName(), "song.mp3");
  press(engine::Key::Enter);
  // Enter toggles a file, so three presses in a row leave song.mp3 picked.
  press(engine::Key::Enter);  // and lets it go again
  press(engine::Key::Enter);
  // Two steps are enough to get from row 3 to IMPORT at 5; the other three must neither wrap round
  // nor go further.
  press(engine::Key::Down, 5);  // past the last row the focus stops on IMPORT
  EXPECT_EQ(focusedName(), "IMPORT");
  EXPECT_TRUE(world.findByName("importFocus")->activeSelf());
  // The count includes a.ogg from the other folder: picks are kept when the player walks
  // elsewhere.
  EXPECT_EQ(world.findByName("btnImport")->findChild("caption")->getComponent<engine::Text>()->text,
            "IMPORT 2");
  press(engine::Key::Enter);

  EXPECT_FALSE(browser->isOpen());
  ASSERT_EQ(importer.handedOver.size(), 1u);
  EXPECT_EQ(importer.handedOver[0],
            (Paths{music.path() / "Album/a.ogg", music.path() / "song.mp3"}));
  EXPECT_TRUE(world.findByName("SongImportPanel")->getComponent<SongImportPanel>()->importing());
}

TEST_F(FolderBrowserTest, ImportWithNothingPickedTakesTheWholeFolderOnShow) {
  music.file("Album/a.ogg");
  tap("btnAddClick");
  press(engine::Key::Down);
  press(engine::Key::Enter);
  tap("btnImportClick");
  ASSERT_EQ(importer.handedOver.size(), 1u);
  // The folder itself is handed over as one path, not the files found in it.
  EXPECT_EQ(importer.handedOver[0], (Paths{music.path() / "Album"}));
}

// The same key has two meanings, so a single press must not do both: the first closes the browser,
// and the second, with the browser closed, quits.
TEST_F(FolderBrowserTest, TheBackKeyClosesTheBrowserAndOnlyThenQuitsTheGame) {
  tap("btnAddClick");
  press(engine::Key::Back);
  EXPECT_FALSE(browser->isOpen());
  EXPECT_FALSE(platform().quitRequested);
  EXPECT_TRUE(importer.handedOver.empty());
  press(engine::Key::Back);
  EXPECT_TRUE(platform().quitRequested);
}

TEST_F(FolderBrowserTest, ATapOnAFolderWalksInAndOnAFilesBoxPicksIt) {
  music.file("Album/a.ogg");
  music.file("Album/b.ogg");
  tap("btnAddClick");
  frames(1);
  // Row 1 (under the way up) is Album; a finger on it, through the scene's pointer input.
  auto rowOf = [this](int entry) -> FolderBrowser::Row& {
    // The row is looked up again before each touch, because a pooled row may show another entry
    // once the folder changes.
    for (FolderBrowser::Row& row : browser->pool)
      if (row.entry == entry) return row;
    throw std::runtime_error("no pooled row shows entry " + std::to_string(entry));
  };
  auto touch = [this](engine::SceneObject& target) {
    const engine::vec2 at = target.getComponent<engine::UiRect>()->screenRect().center();
    // The touch begins and ends in separate frames at the same point, which makes it a tap. The
    // touches are then cleared for a frame so that the next tap starts fresh.
    world.input().setTouches({{0, at, {0, 0}, engine::TouchPhase::Began}});
    frames(1);
    world.input().setTouches({{0, at, {0, 0}, engine::TouchPhase::Ended}});
    frames(1);
    world.input().clearTouches();
    frames(1);
  };
  touch(rowOf(1).card->object());
  EXPECT_EQ(browser->folder(), music.path() / "Album");
  // Inside Album, row 1 is a.ogg and row 2 is b.ogg. The touch goes to the box and not to the
  // card.
  touch(rowOf(2).pick->object());
  EXPECT_EQ(browser->picked(), (std::set<fs::path>{music.path() / "Album/b.ogg"}));
  EXPECT_EQ(rowOf(2).pickImage->sprite, browser->looks.picked);
  EXPECT_EQ(rowOf(1).pickImage->sprite, browser->looks.notPicked);
  touch(rowOf(0).card->object());  // the way up
  EXPECT_EQ(browser->folder(), music.path());
}

TEST_F(FolderBrowserTest, AFolderOfThousandsIsShownByAFewPooledRowsWhereverItIsScrolled) {
  for (int i = 0; i < 3000; ++i) {
    char name[32];
    // The number is padded to four digits so that order by name is also order by number.
    std::snprintf(name, sizeof name, "track %04d.ogg", i);
    music.file(name);
  }
  tap("btnAddClick");
  frames(1);
  EXPECT_LT(browser->pool.size(), 20u);
  // The 3000 files and the way up.
  EXPECT_EQ(browser->rowCount(), 3001);
  EXPECT_EQ(rowsShown().front(), upTo(music.path().parent_path()));

  // Holding down walks the focus and the list follows it.
  press(engine::Key::Down, 40);
  // Forty steps from row 0 reach row 40, and since the way up takes row 0, that is the file
  // numbered 39.
  EXPECT_EQ(focusedName(), "track 0039.ogg");
  Strings shown = rowsShown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "track 0039.ogg"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "track 0000.ogg"), shown.end());

  // Scrolled to the foot, the last entries are on the pooled rows.
  world.findByName("browseList")
      ->getComponent<engine::ScrollView>()
      ->setVerticalNormalizedPosition(0.0f);
  // The rows take on their new entries in the frame after the scroll position is set.
  frames(1);
  shown = rowsShown();
  EXPECT_EQ(shown.back(), "track 2999.ogg");
  const auto* viewport = world.findByName("browseList")->getComponent<engine::UiRect>();
  for (const FolderBrowser::Row& row : browser->pool)
    if (row.entry == 3000) {
      // Row 3000 is the last one. It must not hang below the edge of the list, which would mean
      // the content is too short to scroll it fully into view; one unit is allowed for rounding.
      EXPECT_GE(row.object->getComponent<engine::UiRect>()->screenRect().y,
                viewport->screenRect().y - 1.0f);
    }
}

}  // namespace
