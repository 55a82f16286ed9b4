// The menu entry and the AppStream metainfo as a desktop's tools read them, with the one id they
// and the icons share, and the release they announce: the game's own version, as the Debian
// changelog's first entry is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "shell_command.h"

namespace fs = std::filesystem;
using test_support::quoted;
using test_support::runShell;

namespace {

const fs::path kPackaging = fs::path(PULSERUN_SOURCE_DIR) / "packaging";
const std::string kId = "io.github.pulserun.PulseRun";

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first match of `pattern`'s group in `text`, or empty.
std::string firstMatch(const std::string& text, const std::string& pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

}  // namespace

TEST(DesktopFiles, TheMenuEntryPassesDesktopFileValidateAndNamesTheIcon) {
  const fs::path entry = kPackaging / (kId + ".desktop");
  const auto o = runShell("desktop-file-validate " + quoted(entry.string()));
  ASSERT_NE(o.status, 127) << "desktop-file-validate is missing: run ./scripts/install-deps";
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_EQ(o.output, "") << "no warning or hint either";
  const std::string text = readFile(entry);
  EXPECT_EQ(firstMatch(text, R"(\nIcon=(.*)\n)"), kId);
  EXPECT_EQ(firstMatch(text, R"(\nExec=(.*)\n)"), "pulserun");
  EXPECT_EQ(firstMatch(text, R"(\nCategories=(.*)\n)"), "Game;ArcadeGame;");
  EXPECT_NE(firstMatch(text, R"(\nKeywords=(.*)\n)"), "");
}

TEST(DesktopFiles, TheMetainfoPassesAppstreamValidateAndLaunchesTheMenuEntry) {
  const fs::path metainfo = kPackaging / (kId + ".metainfo.xml");
  // Offline: the screenshots' addresses are not fetched.
  const auto o = runShell("appstreamcli validate --no-net " + quoted(metainfo.string()));
  ASSERT_NE(o.status, 127) << "appstreamcli is missing: run ./scripts/install-deps";
  EXPECT_EQ(o.status, 0) << o.output;
  const std::string text = readFile(metainfo);
  EXPECT_EQ(firstMatch(text, R"(<id>(.*)</id>)"), kId);
  EXPECT_EQ(firstMatch(text, R"(<launchable type="desktop-id">(.*)</launchable>)"),
            kId + ".desktop");
  EXPECT_NE(firstMatch(text, R"(<content_rating type="(oars-[0-9.]+)\")"), "");
}

TEST(DesktopFiles, TheNewestReleaseAndChangelogEntryAreTheGamesVersion) {
  const std::string metainfo = readFile(kPackaging / (kId + ".metainfo.xml"));
  EXPECT_EQ(firstMatch(metainfo, R"(<release version="([^"]*)\")"), PULSERUN_VERSION)
      << "the metainfo's first <release> is the newest";
  const std::string changelog = readFile(kPackaging / "changelog");
  EXPECT_EQ(firstMatch(changelog, R"(^pulserun \(([^-)]*)-)"), PULSERUN_VERSION)
      << "the changelog's first entry is the package's version, <version>-<revision>";
}
