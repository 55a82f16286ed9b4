// The player's own songs after the shipped ones: merged at the end with their ids moved to their
// merged indices, refused when their progress key is missing or taken, and keeping their stored
// progress under that key when a later version ships more songs in front of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalogue/catalogue_loader.h"
#include "catalogue/player_catalogue.h"
#include "catalogue/player_prefs_controller.h"
#include "catalogue/sound_manager.h"
#include "engine/world.h"

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// Opens nothing on disk: whatever path it is given yields a 60-second clip named after the file's
// stem. The last number is 60.0 × 44100, so length and count agree.
ClipReader clips() {
  return [](const std::filesystem::path& p) -> ClipReadResult {
    return engine::AudioClip{p.stem().string(), p.string(), 60.0, 44100, 2, 2646000};
  };
}

// Without a progressKey the field is left out altogether rather than written as null, which is how
// the refusal test below gets its "missing" case.
json song(const std::string& name, std::optional<int> progressKey = std::nullopt) {
  json s = {{"s_Name", name},
            {"typeSong", "Default"},
            {"distanceBeat", 0.3},
            {"s_TimeBeat", "1#2#3#4#5#6"},
            {"audio", name + ".ogg"}};
  if (progressKey) s["progressKey"] = *progressKey;
  return s;
}

// Goes through JSON text so that the real parser runs. Fields in extra land beside "songs" at the
// root, and one of the same name would replace it.
CatalogueLoad catalogue(std::vector<json> songs, json extra = json::object()) {
  json root = {{"songs", songs}};
  root.update(extra);
  return parseCatalogue(root.dump(), "/songs", clips(), "catalogue.json");
}

TEST(PlayerCatalogue, ImportedSongsFollowTheShippedOnesWithTheirOwnKeys) {
  CatalogueLoad shipped = catalogue({song("A"), song("B")});
  // The counter stands one past the highest key in use, 1003. The warnings are checked before the
  // merge because mine is moved from there.
  CatalogueLoad mine =
      catalogue({song("Mine", 1000), song("Also mine", 1003)}, {{kNextProgressKeyField, 1004}});
  EXPECT_TRUE(mine.warnings.empty()) << "the counter is a known field";
  mergePlayerSongs(shipped, std::move(mine));
  ASSERT_EQ(shipped.data.songs.size(), 4u);
  ASSERT_EQ(shipped.reports.size(), 4u);
  const Song& first = shipped.data.songs[2];
  EXPECT_EQ(first.s_Name, "Mine");
  // "Mine" comes first in its own list but third in the merged one, so its id has to become 2. Its
  // key stays as given, and so does the gap between 1000 and 1003.
  EXPECT_EQ(first.id, 2);
  EXPECT_EQ(first.progressKey, 1000);
  EXPECT_TRUE(first.hasPlayableAudio());
  EXPECT_EQ(shipped.data.songs[3].progressKey, 1003);
  EXPECT_EQ(shipped.data.songs[0].progressKey, -1) << "shipped songs keep their index";
}

TEST(PlayerCatalogue, ASongThatCouldReachAnotherSongsProgressIsRefused) {
  CatalogueLoad shipped = catalogue({song("A")});
  // Refused songs still take their place in the list, hence five entries. Of the two songs with
  // key 1000 the earlier keeps it and stays playable; only the later one is refused.
  mergePlayerSongs(shipped, catalogue({song("No key"), song("Keyed", 1000), song("Same key", 1000),
                                       song("Too low", 12)}));
  ASSERT_EQ(shipped.data.songs.size(), 5u);
  // Takes an index into the merged list. A song without errors gives an empty text, so the match
  // fails cleanly instead of calling front() on an empty vector.
  const auto errorsOf = [&](std::size_t i) {
    const Song& s = shipped.data.songs[i];
    EXPECT_FALSE(s.playable) << s.s_Name;
    return s.errors.empty() ? std::string() : s.errors.front();
  };
  EXPECT_THAT(errorsOf(1), HasSubstr("progressKey is missing"));
  EXPECT_TRUE(shipped.data.songs[2].playable);
  EXPECT_THAT(errorsOf(3), HasSubstr("progressKey 1000 belongs to another song"));
  // Shipped songs store under their plain index, so a key of 12 could meet the progress of a
  // shipped song at index 12.
  EXPECT_THAT(errorsOf(4), HasSubstr("progressKey is 12; it must be a whole number, 1000 or more"));
}

TEST(PlayerCatalogue, AnUnreadableOneLeavesTheShippedSongsPlaying) {
  CatalogueLoad shipped = catalogue({song("A")});
  mergePlayerSongs(shipped, parseCatalogue("{not json", "/songs", clips(), "mine.json"));
  EXPECT_EQ(shipped.data.songs.size(), 1u);
  ASSERT_EQ(shipped.warnings.size(), 1u);
  EXPECT_THAT(shipped.warnings[0], HasSubstr("your imported songs are not listed: mine.json"));
}

// Progress is keyed by the song's own number, so a shipped song added in front of an imported
// one moves its index but not its score, rank, like or unlock type.
TEST(PlayerCatalogue, AnImportedSongKeepsItsProgressWhenMoreSongsShip) {
  engine::World world;
  engine::SceneObject& object = world.createObject("SoundManager");
  auto& sound = object.addComponent<SoundManager>();
  ASSERT_EQ(world.appServices().find<SoundManager>(), &sound);
  // Swaps in a new catalogue while the world and its settings live on, as an update would. The
  // merge has to come before load.data is moved into the shared DataSong.
  const auto install = [&](std::vector<json> shippedSongs) {
    CatalogueLoad load = catalogue(std::move(shippedSongs));
    mergePlayerSongs(load, catalogue({song("Mine", 1000)}));
    sound.dataSong = std::make_shared<DataSong>(std::move(load.data));
  };

  install({song("A"), song("B")});  // "Mine" is song 2
  PlayerPrefsController::setHigScoreMusic(2, 50);
  PlayerPrefsController::setRankMusic(2, 3);
  PlayerPrefsController::setLikeMusic(2, 1);
  PlayerPrefsController::setHigScoreMusic(1, 7);
  EXPECT_EQ(world.settings().getInt("HigScore1000"), 50);
  EXPECT_EQ(world.settings().getInt("rank1000"), 3);
  EXPECT_EQ(world.settings().getInt("Like1000"), 1);
  EXPECT_EQ(world.settings().getInt("HigScore1"), 7) << "shipped songs as ever";
  // Had the score been stored under index 2, the song that takes that index after the update would
  // inherit the 50.
  EXPECT_FALSE(world.settings().hasKey("HigScore2"));

  install({song("A"), song("B"), song("New in the update")});  // "Mine" is song 3 now
  EXPECT_EQ(PlayerPrefsController::getHigScoreMusic(3), 50);
  EXPECT_EQ(PlayerPrefsController::getRankMusic(3), 3);
  EXPECT_TRUE(PlayerPrefsController::getLikeMusic(3));
  EXPECT_EQ(PlayerPrefsController::getHigScoreMusic(2), 0) << "the new song starts fresh";
}

}  // namespace
