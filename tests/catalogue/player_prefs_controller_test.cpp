// The progress store's stored format: key texts letter for letter, value forms, and the rules of
// each operation (rank only rises, unlock type reads two-valued), over a World's settings.
#include "catalogue/player_prefs_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"

using engine::SettingValue;
using P = PlayerPrefsController;

namespace {

class PlayerPrefsTest : public testing::Test {
 protected:
  PlayerPrefsTest() {
    world.settings().setWriteObserver(
        [this](const std::string& key, const SettingValue&) { writes.push_back(key); });
  }

  engine::SettingsStore& store() { return world.settings(); }

  engine::World world;
  std::vector<std::string> writes;
};

TEST_F(PlayerPrefsTest, AFreshInstallReadsDefaultsAndReadingWritesNothing) {
  EXPECT_TRUE(P::firtApp());
  EXPECT_EQ(P::MusicPlay(), 0);
  EXPECT_EQ(P::MapGame(), 0);
  for (int song : {0, 1, 12}) {
    SCOPED_TRACE(song);
    EXPECT_EQ(P::getHigScoreMusic(song), 0);
    EXPECT_EQ(P::getRankMusic(song), 0);
    EXPECT_FALSE(P::getLikeMusic(song));
    EXPECT_EQ(P::getTypeMusic(song), TypeSong::Default);
  }
  EXPECT_TRUE(store().entries().empty());
}

// Each write lands under exactly one key, with the exact text and value form.
TEST_F(PlayerPrefsTest, EachWriteUsesItsExactKeyAndValueForm) {
  struct Case {
    std::function<void()> write;
    std::string key;
    SettingValue value;
  };
  const Case cases[] = {
      {[] { P::setMusicPlay(4); }, "musicplay", 4},
      {[] { P::setFirtApp(1); }, "firtApp", 1},
      {[] { P::setHigScoreMusic(0, 50); }, "HigScore0", 50},
      {[] { P::setRankMusic(10, 2); }, "rank10", 2},
      {[] { P::setRankMusic(1, 3); }, "rank1", 3},
      {[] { P::setLikeMusic(12, 1); }, "Like12", 1},
      {[] { P::setTypeMusic(0, TypeSong::Ad); }, "typeSong0", std::string("Ad")},
      {[] { P::setTypeMusic(3, TypeSong::Currency_Soft); }, "typeSong3",
       std::string("Currency_Soft")},
      {[] { P::setTypeMusic(7, TypeSong::Default); }, "typeSong7", std::string("Default")},
      {[] { P::setMapGame(5); }, "MapGame", 5},
      {[] { P::setAudioOffsetMs(-35); }, "audioOffsetMs", -35},
      {[] { P::setAudioOffsetMs(2000); }, "audioOffsetMs", 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    engine::World fresh;  // the facade follows the current World
    c.write();
    auto entries = fresh.settings().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, c.key);
    EXPECT_EQ(entries[0].value, c.value);
  }
  EXPECT_TRUE(store().entries().empty());
}

// Reads find data stored under the exact texts, as an earlier install left it.
TEST_F(PlayerPrefsTest, ReadsFindProgressUnderTheExactKeys) {
  store().setInt("musicplay", 3);
  store().setInt("HigScore0", 120);
  store().setInt("rank1", 1);
  store().setInt("rank10", 3);
  store().setInt("Like5", 1);
  store().setString("typeSong2", "Ad");
  store().setInt("firtApp", 1);
  store().setInt("MapGame", 9);

  EXPECT_EQ(P::MusicPlay(), 3);
  EXPECT_EQ(P::getHigScoreMusic(0), 120);
  EXPECT_EQ(P::getHigScoreMusic(1), 0);
  EXPECT_EQ(P::getRankMusic(1), 1);
  EXPECT_EQ(P::getRankMusic(10), 3);
  EXPECT_EQ(P::getRankMusic(0), 0);
  EXPECT_TRUE(P::getLikeMusic(5));
  EXPECT_FALSE(P::getLikeMusic(50));
  EXPECT_EQ(P::getTypeMusic(2), TypeSong::Ad);
  EXPECT_EQ(P::getTypeMusic(20), TypeSong::Default);
  EXPECT_FALSE(P::firtApp());
  EXPECT_EQ(P::MapGame(), 9);
}

TEST_F(PlayerPrefsTest, RankOnlyRises) {
  struct Step {
    int rank;
    int stored;  // afterwards
    bool writes;
  };
  // Rank 0 over an absent key writes nothing; nothing lowers a 3.
  const Step steps[] = {{0, 0, false}, {1, 1, true},  {1, 1, false}, {3, 3, true},
                        {2, 3, false}, {0, 3, false}, {3, 3, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "setRankMusic(4, " << s.rank << ")");
    writes.clear();
    P::setRankMusic(4, s.rank);
    EXPECT_EQ(P::getRankMusic(4), s.stored);
    EXPECT_EQ(writes.size(), s.writes ? 1u : 0u);
  }
  EXPECT_FALSE(store().hasKey("rank0")) << "other songs untouched";
}

TEST_F(PlayerPrefsTest, BestScoreWritesUnconditionally) {
  P::setHigScoreMusic(2, 50);
  P::setHigScoreMusic(2, 10);
  EXPECT_EQ(P::getHigScoreMusic(2), 10);
}

TEST_F(PlayerPrefsTest, UnlockTypeReadsAsAdOnlyForTheExactText) {
  const std::pair<std::string, TypeSong> cases[] = {
      {"Ad", TypeSong::Ad},
      {"Default", TypeSong::Default},
      {"Currency_Soft", TypeSong::Default},
      {"ad", TypeSong::Default},
      {"AD", TypeSong::Default},
      {"Ad ", TypeSong::Default},
      {"1", TypeSong::Default},
      {"", TypeSong::Default},
  };
  for (auto& [text, expected] : cases) {
    SCOPED_TRACE("\"" + text + "\"");
    store().setString("typeSong6", text);
    EXPECT_EQ(P::getTypeMusic(6), expected);
  }
  // The type's number stored as an integer is no name.
  store().setInt("typeSong6", static_cast<int>(TypeSong::Ad));
  EXPECT_EQ(P::getTypeMusic(6), TypeSong::Default);
}

TEST_F(PlayerPrefsTest, LikedAndFirstStartReadTheirThresholds) {
  const std::pair<int, bool> likes[] = {{-1, false}, {0, false}, {1, true}, {7, true}};
  for (auto [value, liked] : likes) {
    P::setLikeMusic(8, value);
    EXPECT_EQ(P::getLikeMusic(8), liked) << value;
  }
  // firtApp: true while the stored value is below 1.
  const std::pair<int, bool> starts[] = {{-1, true}, {0, true}, {1, false}, {2, false}};
  for (auto [value, first] : starts) {
    P::setFirtApp(value);
    EXPECT_EQ(P::firtApp(), first) << value;
  }
}

// The facade never writes these two; the code that does takes their texts from here.
TEST(PlayerPrefsKeys, KeysWrittenElsewhereAreExact) {
  EXPECT_STREQ(prefs_key::kLandau, "landau");
  EXPECT_STREQ(prefs_key::kOption, "option");
}

}  // namespace
