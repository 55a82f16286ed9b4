// The song list's import stepped headless over a stand-in importer: a drop hands its paths over
// and shows the progress panel, songs added appear as rows at the foot of the list while it
// stays scrolled where it was, and the summary says what was added and skipped and goes away by
// itself or at a tap. Without an importer a drop only says why nothing happens.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_text.h"
#include "game/scene_indices.h"
#include "menu_fixture.h"
#include "song_list/item_song.h"
#include "song_list/list_song_controller.h"
#include "song_list/song_import_panel.h"
#include "song_list/song_importer.h"
#include "stand_in_importer.h"

namespace {

using Paths = std::vector<std::filesystem::path>;
using Kind = SongImporter::Outcome::Kind;

class SongImportTest : public MenuTest {
 protected:
  void enter(bool withImporter = true) {
    if (withImporter) world.appServices().provide<SongImporter>(importer);
    loadScene(scenes::kListSongScene);
    list = world.findByName("ListSongController")->getComponent<ListSongController>();
    panel = world.findByName("SongImportPanel")->getComponent<SongImportPanel>();
  }
  void drop(std::vector<std::string> paths) {
    world.input().setDroppedPaths(std::move(paths));
    frames(1);
    world.input().setDroppedPaths({});
  }
  std::string text(const std::string& name) {
    return world.findByName(name)->getComponent<engine::Text>()->text;
  }
  bool panelShown() { return world.findByName("panelImport")->activeInHierarchy(); }

  StandInImporter importer{*data};
  ListSongController* list = nullptr;
  SongImportPanel* panel = nullptr;
};

TEST_F(SongImportTest, ADropStartsAnImportAndThePanelCountsTheSongsAsTheyAreAnalysed) {
  enter();
  EXPECT_FALSE(panelShown());
  drop({"/music/album", "/music/single.flac"});
  ASSERT_EQ(importer.handedOver.size(), 1u);
  EXPECT_EQ(importer.handedOver[0], (Paths{"/music/album", "/music/single.flac"}));
  EXPECT_TRUE(panel->importing());

  importer.shown = {1, 3, 0.45, "/music/album/Second Song.ogg"};
  frames(1);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(text("txtImportHeading"), "ADDING SONGS  1 / 3");
  EXPECT_EQ(text("txtImportDetail"), "Finding the beats of Second Song.ogg");
  EXPECT_FLOAT_EQ(world.findByName("importBar")->getComponent<engine::Image>()->fillAmount(),
                  0.45f);

  // A second drop while it runs joins the same import.
  drop({"/music/more"});
  EXPECT_EQ(importer.handedOver.size(), 2u);
  EXPECT_TRUE(panel->importing());
}

TEST_F(SongImportTest, AddedSongsAppearAtTheFootOfTheListWhichStaysWhereItWasScrolled) {
  enter();
  seconds(0.5);
  auto* scroll = world.findByName("ScrollView")->getComponent<engine::ScrollView>();
  scroll->scrollBy({0, 400});
  frames(1);
  const engine::Rect row3Before =
      list->row(3)->object().getComponent<engine::UiRect>()->screenRect();
  engine::SceneObject* content = list->listContent;

  drop({"/music/album"});
  importer.finish({outcome(Kind::Added, "/music/album/a.ogg", "Song A")}, true);
  frames(1);
  ASSERT_NE(list->row(10), nullptr);
  EXPECT_EQ(list->row(10)->name->text, "Song A");
  EXPECT_EQ(list->row(10)->song, 10);
  // The new row stands after the others and before the privacy row, which stays last.
  EXPECT_EQ(content->child(11), &list->row(10)->object());
  EXPECT_TRUE(content->child(12)->findChild("btnPolicy"));
  EXPECT_EQ(content->getComponent<engine::UiRect>()->size().y, 11.0f * 265.0f + 862.0f);
  EXPECT_EQ(engine::findButtonsBoundTo(world, "btnPlayClick", 10).size(), 1u);

  importer.finish({outcome(Kind::Added, "/music/album/b.ogg", "Song B")}, false);
  frames(2);
  EXPECT_EQ(list->row(11)->name->text, "Song B");
  EXPECT_EQ(list->row(3)->object().getComponent<engine::UiRect>()->screenRect(), row3Before);
  // A new song plays like any other.
  boundButton("btnPlayClick", 11).click();
  EXPECT_TRUE(world.findByName("panelLoadding")->activeSelf());
}

TEST_F(SongImportTest, TheSummarySaysWhatWasAddedAndSkippedAndGoesAwayByItselfOrAtATap) {
  enter();
  drop({"/music/album"});
  importer.finish(
      {outcome(Kind::Added, "/music/album/a.ogg", "Song A"),
       outcome(Kind::NotAudio, "/music/album/notes.txt", ""),
       outcome(Kind::AlreadyImported, "/music/album/old.mp3", "Old"),
       outcome(Kind::Failed, "/music/album/broken.flac", "", "broken.flac: cannot be decoded")},
      false);
  frames(1);
  EXPECT_FALSE(panel->importing());
  EXPECT_TRUE(panel->showingSummary());
  EXPECT_EQ(panel->addedCount(), 1);
  EXPECT_EQ(panel->skippedCount(), 3);
  EXPECT_EQ(text("txtImportHeading"), "ADDED 1 SONG");
  EXPECT_EQ(text("txtImportDetail"),
            "Skipped 3: notes.txt: not audio; old.mp3: already in the list and 1 more");
  EXPECT_FALSE(world.findByName("importBarTrack")->activeInHierarchy());
  seconds(SongImportPanel::kSummarySeconds - 0.5);
  EXPECT_TRUE(panelShown());
  seconds(1.0);
  EXPECT_FALSE(panelShown());

  // The next import counts afresh; its summary closes at a tap.
  drop({"/music/other"});
  importer.finish({outcome(Kind::NotAudio, "/music/other/cover.txt", "")}, false);
  frames(1);
  EXPECT_EQ(text("txtImportHeading"), "NO SONGS ADDED");
  EXPECT_EQ(text("txtImportDetail"), "Skipped 1: cover.txt: not audio");
  tap("btnImportSummaryClick");
  EXPECT_FALSE(panelShown());
}

TEST_F(SongImportTest, AnImportThatRanOnUnderARunIsTakenInByTheNextList) {
  enter();
  drop({"/music/album"});
  loadScene(kRunScene);
  importer.finish({outcome(Kind::Added, "/music/album/a.ogg", "Song A")}, false);
  frames(10);
  EXPECT_EQ(data->songs.size(), 10u) << "no list took the outcome yet";
  enter();
  frames(1);
  ASSERT_NE(list->row(10), nullptr);
  EXPECT_EQ(list->row(10)->name->text, "Song A");
  EXPECT_EQ(text("txtImportHeading"), "ADDED 1 SONG");
}

TEST_F(SongImportTest, WithoutAnImporterADropOrADDOnlySaysWhy) {
  enter(false);
  drop({"/music/album"});
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(world.findByName("panelNotice")->activeSelf());
  EXPECT_EQ(text("txtNotice"), SongImportPanel::kNoImportNotice);
  tap("btnAddClick");
  EXPECT_FALSE(world.findByName("panelBrowse")->activeSelf());
}

}  // namespace
