// Covers on the song list's discs: a song's image becomes its disc (the middle square, round,
// with a spindle hole), while an image that cannot be read leaves the plain disc and a warning.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/debug_log.h"
#include "engine/ui_image.h"
#include "game/scene_indices.h"
#include "menu_fixture.h"
#include "song_list/cover_disc.h"
#include "song_list/item_song.h"
#include "song_list/list_song_controller.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

class CoverDiscTest : public MenuTest {
 protected:
  CoverDiscTest() : MenuTest(3) {
    folder = fs::temp_directory_path() /
             ("pulserun-covers-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder);
  }
  ~CoverDiscTest() override { fs::remove_all(folder); }

  // 80 x 40: blue at both sides and red in the middle square, so only a crop shows red alone.
  fs::path writeWideCover(const std::string& name) {
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) {
        const bool middle = x >= 20 && x < 60;
        pixels.insert(pixels.end(), {static_cast<unsigned char>(middle ? 230 : 0), 0,
                                     static_cast<unsigned char>(middle ? 0 : 230), 255});
      }
    const fs::path path = folder / name;
    stbi_write_png(path.c_str(), 80, 40, 4, pixels.data(), 80 * 4);
    return path;
  }
  engine::Image& discOf(int song) {
    return *list->row(song)->disc->object().getComponent<engine::Image>();
  }
  void enter() {
    loadScene(scenes::kListSongScene);
    list = world.findByName("ListSongController")->getComponent<ListSongController>();
  }

  fs::path folder;
  ListSongController* list = nullptr;
};

TEST_F(CoverDiscTest, ASongsCoverIsItsDiscCutToTheMiddleAndRound) {
  data->songs[1].cover = writeWideCover("cover.png").string();
  enter();
  engine::Image& disc = discOf(1);
  ASSERT_NE(disc.sprite, list->looks.discSprite);
  EXPECT_EQ(disc.color(), engine::Color::white());
  const engine::Texture& texture = *disc.sprite->texture;
  ASSERT_EQ(texture.width, kCoverDiscPixels);
  const int size = kCoverDiscPixels;
  // Between the spindle and the rim the middle square shows, red; the corners and the spindle
  // hole are clear.
  for (auto [x, y] :
       {std::pair{size / 4, size / 2}, {size * 3 / 4, size / 2}, {size / 2, size / 5}}) {
    const engine::Color at = texture.pixel(x, y);
    EXPECT_GT(at.r, 0.8f) << x << "," << y;
    EXPECT_LT(at.b, 0.05f) << x << "," << y;
    EXPECT_GT(at.a, 0.99f) << x << "," << y;
  }
  EXPECT_EQ(texture.pixel(1, 1).a, 0.0f);
  EXPECT_EQ(texture.pixel(size / 2, size / 2).a, 0.0f);
  // The other songs keep their plain, tinted discs.
  EXPECT_EQ(discOf(0).sprite, list->looks.discSprite);
  // The same image makes one disc for the whole game.
  EXPECT_EQ(coverDisc(data->songs[1].cover).sprite, disc.sprite);
}

TEST_F(CoverDiscTest, AnImageThatCannotBeReadLeavesThePlainDiscAndAWarning) {
  const fs::path broken = folder / "broken.png";
  std::ofstream(broken) << "not a picture at all";
  const fs::path gone = folder / "gone.jpg";
  data->songs[0].cover = broken.string();
  data->songs[2].cover = gone.string();
  enter();
  for (int song : {0, 2}) {
    EXPECT_EQ(discOf(song).sprite, list->looks.discSprite) << song;
    EXPECT_EQ(discOf(song).color(), list->looks.discTints[static_cast<std::size_t>(song)]) << song;
  }
  int warnings = 0;
  for (const std::string& line : world.log().lines())
    if (line.find("keeps its plain disc") != std::string::npos) {
      ++warnings;
      EXPECT_TRUE(line.find(broken.string()) != std::string::npos ||
                  line.find(gone.string()) != std::string::npos)
          << line;
    }
  EXPECT_EQ(warnings, 2);
  // Built again (the list entered once more), the rows say nothing new.
  list->loadSong();
  int after = 0;
  for (const std::string& line : world.log().lines())
    after += line.find("keeps its plain disc") != std::string::npos;
  EXPECT_EQ(after, 2);
}

}  // namespace
