// The player's catalogue as import and remove edit it, when a hand edit has left fields of the
// wrong kind or keys of any size in it: nothing stops the commands, and no progress key is given
// twice or past what an int carries.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "song_import/song_catalogue_file.h"
#include "support/temp_folder.h"

namespace {

using pulserun::SongCatalogueFile;

class SongCatalogueFileTest : public ::testing::Test {
 protected:
  SongCatalogueFile openWith(const std::string& text) {
    std::ofstream(file) << text;
    std::string error;
    auto catalogue = SongCatalogueFile::open(file, error);
    if (!catalogue) throw std::runtime_error(error);
    return *catalogue;
  }
  test_support::TempFolder folder{"pulserun-songs"};
  std::filesystem::path file = folder / "catalogue.json";
};

TEST_F(SongCatalogueFileTest, SongsWhoseNameOrAudioIsNoTextAreSkipped) {
  SongCatalogueFile catalogue = openWith(
      R"({"songs": [{"s_Name": 7, "audio": ["a.ogg"]}, "not a song",
                    {"s_Name": "Mine", "audio": "mine.ogg", "progressKey": 1000}]})");
  EXPECT_EQ(catalogue.find("7"), nullptr);
  ASSERT_NE(catalogue.find("Mine"), nullptr);
  EXPECT_EQ(catalogue.find(" mine "), nullptr);
  EXPECT_EQ(catalogue.findLookingLike("7"), nullptr);
  EXPECT_EQ(catalogue.findLookingLike(" mine "), catalogue.find("Mine")) << "as the list shows it";
  EXPECT_TRUE(catalogue.usesAudio("mine.ogg"));
  EXPECT_FALSE(catalogue.usesAudio("a.ogg"));
  EXPECT_FALSE(catalogue.remove("7").has_value());
  EXPECT_TRUE(catalogue.remove("Mine").has_value());
}

TEST_F(SongCatalogueFileTest, TheNextKeyIsPastEveryKeyHeldAndNoneIsLeftPastTheLastInt) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> next;
  };
  const Case cases[] = {
      {R"({"songs": []})", 1000},
      {R"({"nextProgressKey": 1005, "songs": [{"progressKey": 1002}]})", 1005},
      {R"({"songs": [{"progressKey": 2147483646}]})", 2147483647},
      {R"({"songs": [{"progressKey": 2147483647}]})", std::nullopt},
      {R"({"nextProgressKey": 2147483648, "songs": []})", std::nullopt},
      // Past a 64-bit integer, as an unsigned one, and as large as a signed one goes.
      {R"({"songs": [{"progressKey": 18446744073709551615}]})", std::nullopt},
      {R"({"songs": [{"progressKey": 9223372036854775807}]})", std::nullopt},
      {R"({"nextProgressKey": -5, "songs": [{"progressKey": -9223372036854775807}]})", 1000},
  };
  for (const Case& c : cases) {
    SongCatalogueFile catalogue = openWith(c.text);
    EXPECT_EQ(catalogue.nextProgressKey(), c.next) << c.text;
    EXPECT_EQ(catalogue.add({{"s_Name", "New"}}), c.next.has_value()) << c.text;
    if (c.next) {
      EXPECT_EQ(catalogue.find("New")->at("progressKey"), *c.next) << c.text;
    }
  }
}

TEST_F(SongCatalogueFileTest, RemovingTheSongWithTheLastKeyLeavesNoKeyToGive) {
  SongCatalogueFile catalogue =
      openWith(R"({"songs": [{"s_Name": "Last", "progressKey": 2147483647}]})");
  ASSERT_TRUE(catalogue.remove("Last").has_value());
  EXPECT_EQ(catalogue.nextProgressKey(), std::nullopt);
  ASSERT_EQ(catalogue.save(), "");
  std::string error;
  EXPECT_EQ(SongCatalogueFile::open(file, error)->nextProgressKey(), std::nullopt);
}

}  // namespace
