// `cmake --install` into a fresh prefix: the FHS layout, and a game that plays from its own files
// wherever the prefix is, even moved after the install, with no path into the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "shell_command.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using test_support::quoted;
using test_support::runShell;

namespace {

const std::string kId = "io.github.pulserun.PulseRun";

class InstallLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto o = runShell(quoted(PULSERUN_CMAKE) + " --install " + quoted(PULSERUN_BINARY_DIR) +
                            " --prefix " + quoted(prefix.string()));
    ASSERT_EQ(o.status, 0) << o.output;
  }

  // The installed program run with `args` and the environment reset to what a player has.
  test_support::CommandOutcome installed(const fs::path& at, const std::string& args) const {
    return runShell("env -u PULSERUN_CATALOGUE -u PULSERUN_DEPLOYMENT XDG_DATA_HOME=" +
                    quoted((folder / "data").string()) + " " +
                    quoted((at / PULSERUN_INSTALL_GAMESDIR / "pulserun").string()) + " " + args);
  }

  test_support::TempFolder folder{"pulserun-install"};
  const fs::path prefix = folder / "usr";
};

// The width and height a PNG file's header gives.
std::pair<int, int> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto word = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {word(16), word(20)};
}

}  // namespace

TEST_F(InstallLayout, ThePartsAreWhereTheFhsPutsThem) {
  EXPECT_TRUE(fs::is_regular_file(prefix / PULSERUN_INSTALL_GAMESDIR / "pulserun"));
  EXPECT_TRUE(fs::is_regular_file(prefix / PULSERUN_INSTALL_LIBDIR / "pulserun" /
                                  "libpulserun_beat_detector.so"));
  for (const char* file : {"share/pulserun/catalogue.json", "share/pulserun/deployment.json",
                           "share/pulserun/sounds/click.ogg", "share/pulserun/sounds/metronome.ogg",
                           "share/doc/pulserun/copyright", "share/doc/pulserun/changelog.Debian.gz",
                           "share/man/man6/pulserun.6.gz", "share/man/man6/pulserun-play.6.gz"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_FALSE(fs::is_empty(prefix / "share/pulserun/audio"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications" / (kId + ".desktop")));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/metainfo" / (kId + ".metainfo.xml")));
  for (int size : {48, 64, 128, 256, 512}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon = prefix / "share/icons/hicolor" / folder / "apps" / (kId + ".png");
    ASSERT_TRUE(fs::is_regular_file(icon)) << icon;
    EXPECT_EQ(pngSize(icon), std::make_pair(size, size)) << icon;
  }
}

TEST_F(InstallLayout, TheGamePlaysFromItsOwnFilesWhereverThePrefixIsMoved) {
  // Moved after the install, so that nothing can come from where it was installed to either.
  const fs::path moved = folder / "elsewhere";
  fs::rename(prefix, moved);

  const auto version = installed(moved, "--version");
  EXPECT_EQ(version.status, 0) << version.output;
  EXPECT_EQ(version.output, std::string("pulserun ") + PULSERUN_VERSION + "\n");

  const auto help = installed(moved, "catalogue check --help");
  EXPECT_NE(help.output.find("FILE defaults to " +
                             (moved / "share/pulserun/catalogue.json").string() + "\n"),
            std::string::npos)
      << help.output;
  const auto check = installed(moved, "catalogue check");
  EXPECT_EQ(check.status, 0) << check.output;

  const auto run = installed(moved, "sim --scene 2 --song 0 --autoplay perfect");
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json summary = nlohmann::json::parse(run.output);
  EXPECT_EQ(summary["result"], "win") << run.output;
  EXPECT_EQ(summary["deaths"], 0);
}
